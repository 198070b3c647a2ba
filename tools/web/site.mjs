// Finishes the static folder after the build has copied the page, the code and the story into
// it: `node site.mjs SITE WORKER_TEMPLATE`.
// - story.pack: every file of SITE/story in one file (one request instead of hundreds), listed
//   in files.json with where each lies; the story/ folder is then removed.
// - sw.js: the service worker, given every file of the folder and a version that changes with
//   any byte of them, so that a new build replaces the offline copy.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [site, template] = process.argv.slice(2);
function walk(dir, rel = '') {
  return fs.readdirSync(dir, {withFileTypes: true}).sort((a, b) => (a.name < b.name ? -1 : 1))
      .flatMap((d) => (d.isDirectory() ? walk(path.join(dir, d.name), rel + d.name + '/')
                                       : [rel + d.name]));
}
const storyDir = path.join(site, 'story');
const parts = [], files = [];
let offset = 0;
for (const rel of walk(storyDir)) {
  const data = fs.readFileSync(path.join(storyDir, rel));
  files.push({path: 'story/' + rel, offset, size: data.length});
  parts.push(data);
  offset += data.length;
}
fs.writeFileSync(path.join(site, 'story.pack'), Buffer.concat(parts));
fs.rmSync(storyDir, {recursive: true, force: true});

const hash = crypto.createHash('sha256');
const all = walk(site).filter((f) => f !== 'sw.js' && f !== 'files.json');
for (const f of all) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const version = hash.digest('hex').slice(0, 16);
fs.writeFileSync(path.join(site, 'files.json'), JSON.stringify({version, pack: 'story.pack', files}) + '\n');
const worker = fs.readFileSync(template, 'utf8').replace('@VERSION@', version)
                   .replace('@FILES@', JSON.stringify(all.concat(['files.json'])));
fs.writeFileSync(path.join(site, 'sw.js'), worker);
