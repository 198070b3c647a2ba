// Measures the page as the README reports it: `node measure.mjs SITE [RUNS]` loads the story in
// headless Chromium at 1280 x 800 RUNS times (default 5), and each time prints when the first
// frame was drawn after navigation; on the last run it taps Start once the title is in, plays
// screen 3 for 6 s and prints the frame figures (a frame's step and draw, median and 95th
// percentile, and the mean over every frame). Finds playwright-core as the browser test does
// (SS_PLAYWRIGHT). The page is served cross-origin isolated: the browser's clock then ticks every
// few microseconds instead of every 0.1 ms, fine enough to time one frame.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {serveFolder} = await import(path.join(here, 'serve.mjs'));
const {chromium} = createRequire(import.meta.url)(process.env.SS_PLAYWRIGHT || 'playwright-core');
const [site, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 5);
const {server, url} = await serveFolder(site, 0, {
  'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'});
const firsts = [];
for (let run = 0; run < runs; ++run) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'story-measure-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, viewport: {width: 1280, height: 800},
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--enable-unsafe-swiftshader']});
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(url);
  await page.waitForFunction(() => window.storyPage && window.storyPage.firstFrameAt > 0);
  firsts.push(await page.evaluate(() => window.storyPage.firstFrameAt));
  if (run === runs - 1) {
    await page.waitForTimeout(4600);  // the title's entrance
    console.log(`cross-origin isolated: ${await page.evaluate(() => self.crossOriginIsolated)}`);
    const start = await page.evaluate(() => window.storyPage.where('StartBtn'));
    console.log(`Start at ${start.x}, ${start.y}`);
    await page.mouse.click(start.x, start.y);
    await page.waitForTimeout(6000);
    console.log('frames: ' + JSON.stringify(await page.evaluate(() => window.storyPage.stats())));
  }
  await context.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
firsts.sort((a, b) => a - b);
console.log(`first frame after navigation, ms: median ${firsts[firsts.length >> 1].toFixed(0)} ` +
            `(${firsts.map((t) => t.toFixed(0)).join(', ')})`);
server.close();
