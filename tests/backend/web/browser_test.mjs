// The story's page in a real browser (headless Chromium, WebGL 2 on its software renderer):
// a phone held upright and sideways (touch, 3 device pixels per CSS pixel) and a desktop
// (mouse). Usage: node browser_test.mjs SITE_DIR [SCREENSHOT_DIR]
// Finds playwright-core through SS_PLAYWRIGHT (its folder) or the usual module search.
// Elements are found by name through the page (storyPage.where); what is on screen is judged
// from the screenshot's pixels.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {serveFolder} = await import(path.join(here, '../../../tools/web/serve.mjs'));
const require = createRequire(import.meta.url);
const {chromium} = require(process.env.SS_PLAYWRIGHT || 'playwright-core');

const site = process.argv[2];
const shots = process.argv[3] || fs.mkdtempSync(path.join(os.tmpdir(), 'story-shots-'));
fs.mkdirSync(shots, {recursive: true});
const kArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
const kPhone = {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
const kDesktop = {viewport: {width: 1280, height: 800}, deviceScaleFactor: 1};
const kCaptionInk = [31, 58, 95];  // the story's dark blue caption ink

let served;
test.before(async () => {
  served = await serveFolder(site);
});
test.after(() => served.server.close());

// ---- a browser with a fresh profile, and the console errors of its pages
async function open(device, {init, route} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'story-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.SS_CHROMIUM || '/usr/bin/chromium', headless: true, args: kArgs,
    ...device});
  // Nothing leaves the machine: every address but the test server's is refused.
  await context.route((url) => !url.href.startsWith(served.url), (r) => r.abort());
  if (route) await route(context);
  if (init) await context.addInitScript(init);
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const close = async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {context, page, errors, close};
}

async function firstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.storyPage && window.storyPage.firstFrameAt > 0, null, {timeout});
}
const where = (page, name) => page.evaluate((n) => window.storyPage.where(n), name);
const stats = (page) => page.evaluate(() => window.storyPage.stats());

async function waitFor(page, what, check, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await page.waitForTimeout(100);
  }
}
async function until(page, name, key, timeoutMs) {
  return waitFor(page, `${name} ${key}`, async () => {
    const w = await where(page, name);
    return w[key] ? w : null;
  }, timeoutMs);
}

// Taps (touch) or clicks (mouse) an element by name once it takes taps.
async function press(page, name, touch, timeoutMs = 30000) {
  const w = await until(page, name, 'interactable', timeoutMs);
  if (touch)
    await page.touchscreen.tap(w.x, w.y);
  else
    await page.mouse.click(w.x, w.y);
  return w;
}

// Drags a slider by touch from near its left end to `fraction` of its width (the touch events
// go to the page as a finger's would).
async function slideByTouch(page, name, fraction) {
  const w = await until(page, name, 'interactable', 30000);
  const y = (w.top + w.bottom) / 2, from = w.left + 0.1 * (w.right - w.left);
  const to = w.left + fraction * (w.right - w.left);
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x) => cdp.send('Input.dispatchTouchEvent',
                                      {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
  await touch('touchStart', from);
  for (let i = 1; i <= 4; ++i) await touch('touchMove', from + ((to - from) * i) / 4);
  await touch('touchEnd');
  await cdp.detach();
}

// Taps Next (or Finish) when the story offers it, and waits for the story to take the tap.
// Returns what the tap was for (the button's listener labels), or null when nothing was offered.
async function tapOnwards(page) {
  for (const name of ['NextButton', 'FinishBtn']) {
    const w = await where(page, name);
    if (!w.interactable) continue;
    await page.touchscreen.tap(w.x, w.y);
    await waitFor(page, `${name} to take the tap`, async () => !(await where(page, name)).interactable, 5000)
        .catch(() => {});  // still offered: the next round taps it again
    return w.listeners.join(' ');
  }
  return null;
}

// Every quiz after the first as a player who knows the answers takes it: the option to choose
// (Submit then takes the answer), or the tick boxes to tick or the slider's place once Submit
// takes an answer (when the quiz has finished coming in).
const kRightAnswers = [
  {choose: 'Screen19_Options[0]'},
  {choose: 'Screen33_Options[2]'},
  {slide: ['Screen39_Slider', 0.44]},  // 880 of 2000
  {ticks: ['Screen44_Options[0]', 'Screen44_Options[1]', 'Screen44_Options[2]']},
  {slide: ['Screen48_slider', 0.5]},
  {ticks: ['Screen68Options[0]', 'Screen68Options[1]', 'Screen68Options[2]']},
  {choose: 'Screen72_Hour1'},
  {choose: 'Screen74_Options[2]'},
  {slide: ['Screen76_slider', 0.35]},  // 70 of 200
  {choose: 'Screen78_Options[2]'},
];
const quizControl = (q) => q.choose || (q.ticks ? q.ticks[0] : q.slide[0]);
const submitTakesAnswer = async (page) =>
  (await where(page, 'SubmitBtn')).listeners?.some((l) => l.startsWith('Answer-'));

async function answerByTouch(page, q) {
  if (q.choose) {  // a choice tapped while the quiz still comes in may not take: tap again
    await waitFor(page, `${q.choose} chosen`, async () => {
      if (await submitTakesAnswer(page)) return true;
      await press(page, q.choose, true);
      return false;
    }, 20000);
  } else {
    await waitFor(page, 'Submit to take an answer', () => submitTakesAnswer(page), 20000);
    for (const name of q.ticks || []) await press(page, name, true);
    if (q.slide) await slideByTouch(page, ...q.slide);
  }
  await press(page, 'SubmitBtn', true);
  await waitFor(page, 'Submit to take the tap', async () => !(await submitTakesAnswer(page)), 5000);
}

// ---- screenshots as pixels
function decodePng(buf) {
  let at = 8, w = 0, h = 0, type = 0;
  const data = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString('ascii', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      type = body[9];
      assert.equal(body[8], 8, 'eight bits a channel');
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = w * bpp;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const out = Buffer.alloc(w * h * 4), prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i], a = i >= bpp ? row[i - bpp] : 0, b = prev[i];
      const c = i >= bpp ? prev[i - bpp] : 0;
      let v = x;
      if (f === 1) v = x + a;
      else if (f === 2) v = x + b;
      else if (f === 3) v = x + ((a + b) >> 1);
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < w; ++x) {
      out[(y * w + x) * 4] = row[x * bpp];
      out[(y * w + x) * 4 + 1] = row[x * bpp + 1];
      out[(y * w + x) * 4 + 2] = row[x * bpp + 2];
      out[(y * w + x) * 4 + 3] = bpp === 4 ? row[x * bpp + 3] : 255;
    }
    row.copy(prev);
  }
  return {w, h, rgba: out};
}

async function shot(page, name) {
  const png = await page.screenshot({path: path.join(shots, name + '.png')});
  return decodePng(png);
}

// The share of pixels inside a CSS-pixel box (of a screenshot at `scale` pixels a CSS pixel)
// within `tolerance` of a colour.
function shareOfColour(img, box, scale, colour, tolerance = 40) {
  const x0 = Math.max(0, Math.floor(box.left * scale)), x1 = Math.min(img.w, Math.ceil(box.right * scale));
  const y0 = Math.max(0, Math.floor(box.top * scale)), y1 = Math.min(img.h, Math.ceil(box.bottom * scale));
  let hit = 0, all = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x, ++all) {
      const i = (y * img.w + x) * 4;
      const d = Math.abs(img.rgba[i] - colour[0]) + Math.abs(img.rgba[i + 1] - colour[1]) + Math.abs(img.rgba[i + 2] - colour[2]);
      if (d <= tolerance) ++hit;
    }
  return all ? hit / all : 0;
}

// How different two screenshots are inside a box: the share of pixels that changed.
function changed(a, b, box, scale) {
  const x0 = Math.max(0, Math.floor(box.left * scale)), x1 = Math.min(a.w, Math.ceil(box.right * scale));
  const y0 = Math.max(0, Math.floor(box.top * scale)), y1 = Math.min(a.h, Math.ceil(box.bottom * scale));
  let n = 0, all = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x, ++all) {
      const i = (y * a.w + x) * 4;
      if (Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]) > 30) ++n;
    }
  return all ? n / all : 0;
}

// A caption (screen 3's first unless named), once it has faded in: its ink covers a good part
// of its box in the screenshot (none before it shows).
async function screen3CaptionShows(page, scale, name, caption = 'Screen3_P1_L1') {
  await until(page, caption, 'shown', 20000);
  let last = 0, box = null;
  return waitFor(page, `${caption} in the pixels`, async () => {
    box = await where(page, caption);
    last = shareOfColour(await shot(page, name), box, scale, kCaptionInk);
    return last > 0.025 ? last : 0;
  }, 15000).catch((e) => {
    throw new Error(`${e.message}: ink ${last} in ${JSON.stringify(box)}`);
  });
}

// ---- the checks

test('desktop: loads cleanly and fast, Start, the screen-3 caption, pause by Escape and by click, links, announcements, the focus by Tab', async () => {
  const {page, errors, close, context} = await open(kDesktop);
  try {
    await page.goto(served.url);
    await firstFrame(page);
    const t = await page.evaluate(() => window.storyPage.firstFrameAt);
    console.log(`# desktop: first frame ${t.toFixed(0)} ms after navigation`);
    await shot(page, 'desktop-title');

    await press(page, 'StartBtn', false);
    const share = await screen3CaptionShows(page, 1, 'desktop-screen3');
    console.log(`# desktop: screen-3 caption ink covers ${(share * 100).toFixed(1)}% of its box`);

    // Pause by Escape, play on by Escape; pause by clicking the pause button, play on by Resume.
    await page.keyboard.press('Escape');
    await until(page, 'PauseOverlay_Resume', 'shown', 5000);
    await shot(page, 'desktop-paused');
    await page.keyboard.press('Escape');
    await waitFor(page, 'the pause overlay to go', async () => !(await where(page, 'PauseOverlay_Resume')).shown, 5000);
    await press(page, 'PauseButton', false);
    await until(page, 'PauseOverlay_Resume', 'interactable', 5000);
    await press(page, 'PauseOverlay_Resume', false);
    await waitFor(page, 'the pause overlay to go', async () => !(await where(page, 'PauseOverlay_Resume')).shown, 5000);

    // Links: only https addresses of the story's own link hosts open, in a new tab without a
    // way back to the story.
    const opened = [];
    context.on('page', (p) => opened.push(p));
    for (const url of ['http://www.nhs.uk/conditions/sepsis/', 'javascript:alert(1)',
                       'https://elsewhere.example/', 'file:///etc/passwd'])
      await page.evaluate((u) => window.storyPage.openThroughStory(u), url);
    await page.waitForTimeout(500);
    assert.equal(opened.length, 0, 'no page opened for an address not allowed');
    await page.evaluate(() => window.storyPage.openThroughStory('https://www.nhs.uk/conditions/sepsis/'));
    await waitFor(page, 'the link to open', async () => opened.length === 1, 5000);
    assert.equal(await opened[0].evaluate(() => window.opener), null, 'opened with noopener');
    await opened[0].close();

    // The screen reader's live region says what the story announces.
    await page.evaluate(() => window.storyPage.announceThroughStory('Screen 3. Sepsis is when the body reacts badly.'));
    assert.equal(await page.getAttribute('#announcer', 'aria-live'), 'polite');
    assert.match(await page.textContent('#announcer'), /Sepsis is when the body reacts badly/);

    // The keyboard: Tab brings the focus to the first control, the pause button at the top, and
    // the live region names it; Shift+Tab on the first control goes on to the page.
    await page.keyboard.press('Tab');
    // (the newest line: the live region still holds the overlay's "Paused" from before)
    await waitFor(page, 'the focused control announced', async () => /^Pause(?!d)/.test(
      await page.evaluate(() => document.querySelector('#announcer').lastElementChild?.textContent ?? '')), 3000);
    const keyTaken = (shiftKey) => page.evaluate((shift) => {
      const e = new KeyboardEvent('keydown', {key: 'Tab', shiftKey: shift, cancelable: true, bubbles: true});
      document.body.dispatchEvent(e);
      return e.defaultPrevented;
    }, shiftKey);
    assert.equal(await keyTaken(true), false, 'Shift+Tab on the first control is left to the browser');
    assert.equal(await keyTaken(false), true, 'Tab coming back is the story\'s again');

    // Hidden: the story stops and its sound is suspended; shown again, both go on.
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    assert.equal((await stats(page)).storyRuns, false);
    await waitFor(page, 'sound suspended', async () => (await page.evaluate(() => window.storyPage.audioState())) === 'suspended', 3000);
    await hide(false);
    assert.equal((await stats(page)).storyRuns, true);
    await waitFor(page, 'sound running again', async () => (await page.evaluate(() => window.storyPage.audioState())) === 'running', 3000);

    const s = await stats(page);
    console.log(`# desktop: ${JSON.stringify(s)}`);
    assert.equal(s.reducedMotion, false, 'full motion unless the system asks for less');
    assert.deepEqual(errors, []);

    // Offline: with the server gone, the page comes back from the service worker's copy.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, 'the service worker to control the page', async () => {
      await page.reload();
      await firstFrame(page);
      return page.evaluate(() => !!navigator.serviceWorker.controller);
    }, 20000);
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await shot(page, 'desktop-offline');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('less motion asked by the system: the story starts with reduced motion; Help now opens its card and closes', async () => {
  const {page, errors, close} = await open({...kDesktop, reducedMotion: 'reduce'});
  try {
    await page.goto(served.url);
    await firstFrame(page);
    assert.equal((await stats(page)).reducedMotion, true);
    await press(page, 'HelpButton', false);
    await until(page, 'HelpCard_Close', 'interactable', 5000);
    await shot(page, 'desktop-help-card');
    await press(page, 'HelpCard_Close', false);
    await waitFor(page, 'the help card to go', async () => !(await where(page, 'HelpCard_Close')).shown, 5000);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('phone: the turn card upright, gone sideways; by touch from Start through every quiz to the end screen, the quiz-15 banner, sound after the first tap', async () => {
  const {page, errors, close} = await open(kPhone);
  try {
    await page.goto(served.url);
    await firstFrame(page);
    await page.waitForSelector('#turn-card', {state: 'visible', timeout: 5000});
    await shot(page, 'phone-portrait');
    assert.equal((await stats(page)).storyRuns, false, 'paused behind the card');
    assert.equal(await page.evaluate(() => window.storyPage.audioState()), 'suspended');

    await page.setViewportSize({width: 844, height: 390});
    await page.waitForSelector('#turn-card', {state: 'hidden', timeout: 5000});
    await waitFor(page, 'the story to run', async () => (await stats(page)).storyRuns, 3000);
    const s = await stats(page);
    assert.equal(s.screenWidth, 844 * 3, 'drawn at the device pixel ratio');

    await press(page, 'StartBtn', true);
    await waitFor(page, 'sound running', async () => (await page.evaluate(() => window.storyPage.audioState())) === 'running', 3000);
    await screen3CaptionShows(page, 3, 'phone-screen3');

    // Pause by a tap on the pause button, and play on.
    await press(page, 'PauseButton', true);
    await until(page, 'PauseOverlay_Resume', 'interactable', 5000);
    await press(page, 'PauseOverlay_Resume', true);

    // On to quiz 15, taking Next as soon as it is offered.
    await waitFor(page, 'quiz 15', async () => {
      if ((await where(page, 'Screen15_Option2')).interactable) return true;
      await tapOnwards(page);
      return false;
    }, 150000);
    const banner = await where(page, 'CongratulationsBanner');
    const before = await shot(page, 'phone-quiz15');
    await press(page, 'Screen15_Option2', true);
    await press(page, 'SubmitBtn', true);
    await until(page, 'CongratulationsBanner', 'shown', 10000);
    await waitFor(page, 'the banner on screen', async () => {  // once its entrance has brought it in
      const box = await where(page, 'CongratulationsBanner');
      return changed(before, await shot(page, 'phone-quiz15-banner'), box.left < box.right ? box : banner, 3) > 0.3;
    }, 10000);
    console.log(`# phone to quiz 15: ${JSON.stringify(await stats(page))}`);

    // On to the end: every quiz answered right by touch, Next and Finish taken when offered; the
    // end screen's sentence counts all eleven answers, and its words are in the pixels.
    let quiz = 0;
    const path = [];  // what each Next and Finish tap was for
    const score = await waitFor(page, 'the end screen', async () => {
      const sentence = await where(page, 'ScoreText');
      if (sentence.shown && sentence.text) return sentence;
      const q = kRightAnswers[quiz];
      if (q && (await where(page, quizControl(q))).interactable) {
        await answerByTouch(page, q);
        console.log(`# phone: answered ${JSON.stringify(q)}`);
        ++quiz;
        return null;
      }
      const took = await tapOnwards(page);
      if (took) path.push(took);
      return null;
    }, 900000).catch(async (e) => {
      await shot(page, 'phone-stuck');
      throw new Error(`${e.message}, with ${quiz} of the later quizzes answered`);
    });
    assert.equal(quiz, kRightAnswers.length, 'every quiz asked');
    assert.deepEqual(path.filter((p) => /See-answer|Try-again/.test(p)), [], 'no answer was wrong');
    assert.equal(score.text, 'You answered 11 out of 11 correctly.');
    await screen3CaptionShows(page, 3, 'phone-end', 'ScoreText');
    console.log(`# phone to the end: ${JSON.stringify(await stats(page))}`);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('bad input: no WebGL 2, a broken scene file, a missing picture, taps while loading', async () => {
  // No WebGL 2 at all, and a browser that has it but gives none to the page: one message.
  for (const init of [() => { delete window.WebGL2RenderingContext; },
                      () => {
                        const get = HTMLCanvasElement.prototype.getContext;
                        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
                        };
                      }]) {
    const {page, close} = await open(kDesktop, {init});
    try {
      await page.goto(served.url);
      await page.waitForSelector('#problem', {state: 'visible', timeout: 20000});
      assert.match(await page.textContent('#problem'), /needs WebGL 2/);
      assert.equal(await page.isVisible('#loading'), false);
    } finally {
      await close();
    }
  }

  // A scene file that is not JSON, and a picture missing from the folder: the loader's lines, on
  // the page and in the console. The folder's list is changed on its way to the page.
  const packed = JSON.parse(fs.readFileSync(path.join(site, 'files.json'), 'utf8'));
  for (const [change, line] of [
         [(list) => {  // the title's scene cut short: a few bytes of it
           list.files = list.files.map((f) => (f.path === 'story/scenes/title.json' ? {...f, size: 12} : f));
         }, /^scenes\/title\.json:\d+: .*not valid JSON/m],
         [(list) => {
           list.files = list.files.filter((f) => f.path !== 'story/art/StartBtn.png');
         }, /picture 'art\/StartBtn\.png' does not exist/m]]) {
    const list = JSON.parse(JSON.stringify(packed));
    change(list);
    const {page, errors, close} = await open(kDesktop, {
      route: (context) => context.route(served.url + 'files.json', (r) =>
          r.fulfill({status: 200, contentType: 'application/json', body: JSON.stringify(list)}))});
    try {
      await page.goto(served.url);
      await page.waitForSelector('#problem', {state: 'visible', timeout: 20000});
      const shown = await page.textContent('#problem-lines');
      assert.match(shown, line);
      assert.match(shown, /^sepsis-story: the scene did not load \(\d+ problems?\)$/m);
      for (const l of shown.trim().split('\n')) assert.ok(errors.includes(l), `in the console: ${l}`);
    } finally {
      await close();
    }
  }

  // Taps and keys while the code is still coming: nothing happens, and the title then starts.
  const {page, errors, close} = await open(kPhone, {
    route: (context) => context.route(served.url + 'sepsis-story.wasm', async (r) => {
      await new Promise((done) => setTimeout(done, 1500));
      await r.continue();
    })});
  try {
    await page.setViewportSize({width: 844, height: 390});
    await page.goto(served.url);
    for (let i = 0; i < 12; ++i) {
      await page.touchscreen.tap(40 + i * 60, 60 + (i % 5) * 60);
      await page.keyboard.press(i % 2 ? 'Enter' : 'Escape');
    }
    await firstFrame(page);
    await press(page, 'StartBtn', true);
    await until(page, 'Screen3_P1_L1', 'shown', 20000);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// ---- what a screen reader meets: the page's accessibility tree, read through the browser's
// developer protocol, as assistive technology reads it
async function accessibility(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Accessibility.enable');
  const tree = async () => {
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const prop = (n, name) => (n.properties || []).find((p) => p.name === name)?.value?.value;
    const texts = (n) => (n.role?.value === 'StaticText' ? [n.name.value] : [])
        .concat(...(n.childIds || []).map((id) => (byId.has(id) ? texts(byId.get(id)) : [])));
    const within = (n, role) => (n.role?.value === role && !n.ignored ? [n] : [])
        .concat(...(n.childIds || []).map((id) => (byId.has(id) ? within(byId.get(id), role) : [])));
    const live = nodes.find((n) => prop(n, 'live') === 'polite' && !n.ignored);
    const group = nodes.find((n) => n.role?.value === 'group' && n.name?.value === 'Story controls');
    return {
      said: live ? texts(live).join(' | ') : '',
      controls: group ? [...within(group, 'button'), ...within(group, 'slider')].map((n) => n.name.value) : [],
    };
  };
  return {tree};
}
// Waits for the live region to have said something (it keeps the last few announcements).
const announced = (page, text, timeout) => page.waitForFunction(
    (t) => document.getElementById('announcer').textContent.includes(t), text, {timeout});
const mirror = (name) => `#controls [data-name="${name}"]`;
// Presses a mirrored control as a screen reader's user does: the focus on it, then Enter.
async function pressMirror(page, name, timeout = 30000) {
  await page.waitForSelector(mirror(name), {state: 'attached', timeout});
  await page.focus(mirror(name));
  await page.keyboard.press('Enter');
}

test('screen reader: captions and banners in the live region, the controls as labelled buttons that press the story on', async () => {
  const {page, errors, close, context} = await open(kDesktop);
  try {
    const ax = await accessibility(context, page);
    await page.goto(served.url);
    await firstFrame(page);
    // A whole screen's lines in one go all stay for the screen reader to read.
    const burst = [1, 2, 3, 4, 5, 6].map((i) => `Line ${i} of a screen.`);
    await page.evaluate((lines) => lines.forEach((l) => window.storyPage.announceThroughStory(l)), burst);
    const heard = (await ax.tree()).said;
    for (const line of burst) assert.ok(heard.includes(line), `${line} in ${heard}`);
    await pressMirror(page, 'StartBtn');

    // Screen 3's lines, each as it slides in, in order.
    const lines = ['Sepsis is when the body reacts badly to an infection.',
                   'It can be deadly. Any infection can lead to it.',
                   'Knowing the signs and acting fast saves lives.'];
    await announced(page, lines[0], 20000);
    assert.ok(!(await ax.tree()).said.includes(lines[1]), 'the second line waits for its turn');
    await announced(page, lines[2], 20000);
    const said = (await ax.tree()).said;
    const at = lines.map((l) => said.indexOf(l));
    assert.ok(at[0] >= 0 && at[0] < at[1] && at[1] < at[2], `in order: ${said}`);

    // Next, once it can be used, is a button named Next; pressing it opens screen 4.
    await page.waitForSelector(mirror('NextButton'), {state: 'attached', timeout: 20000});
    assert.ok((await ax.tree()).controls.includes('Next'), 'a button named Next');
    await pressMirror(page, 'NextButton');
    await announced(page, 'Meet Sam.', 10000);

    // Escape on a mirrored control still pauses (the overlay's words are said), and the
    // mirrored Resume plays on.
    await page.focus(mirror('PauseButton'));
    await page.keyboard.press('Escape');
    await announced(page, 'Paused.', 5000);
    await pressMirror(page, 'PauseOverlay_Resume', 5000);
    await page.waitForSelector(mirror('PauseOverlay_Resume'), {state: 'detached', timeout: 5000});

    // On to quiz 15 by the mirrored Next alone.
    for (;;) {
      const which = await page.waitForFunction((names) => names.find((n) => document.querySelector(n)),
                                               [mirror('Screen15_Option2'), mirror('NextButton')],
                                               {timeout: 60000});
      if ((await which.jsonValue()) === mirror('Screen15_Option2')) break;
      await pressMirror(page, 'NextButton');
      await page.waitForSelector(mirror('NextButton'), {state: 'detached', timeout: 5000}).catch(() => {});
    }
    const options = (await ax.tree()).controls;
    console.log(`# screen reader: quiz 15's buttons ${JSON.stringify(options)}`);
    for (const words of [/infection of the blood/, /catch from other people/, /reacting badly to an infection/])
      assert.ok(options.some((name) => words.test(name)), `an option button ${words} among ${options}`);
    // The story's own focus, moved by a key, is said in the live region: the first option's
    // name with its letter (its words alone were said when they came in).
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => {
      const last = document.getElementById('announcer').lastElementChild;
      return last && /infection of the blood/.test(last.textContent) && /\bA\b/.test(last.textContent);
    }, null, {timeout: 5000});
    await pressMirror(page, 'Screen15_Option2');
    await pressMirror(page, 'SubmitBtn', 10000);
    await announced(page, 'Well done!', 10000);
    assert.match((await ax.tree()).said, /Well done!/);
    await shot(page, 'desktop-quiz15-screen-reader');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
