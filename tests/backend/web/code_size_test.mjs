// The code a phone downloads before the story can start: sepsis-story.js and .wasm, as a server
// sends them compressed (gzip -9). Usage: node code_size_test.mjs SITE_DIR MAX_BYTES
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [site, maxArg] = process.argv.slice(2);
const max = Number(maxArg);
let total = 0;
for (const name of ['sepsis-story.js', 'sepsis-story.wasm']) {
  const bytes = fs.readFileSync(path.join(site, name));
  const packed = zlib.gzipSync(bytes, {level: 9}).length;
  console.log(`${name}: ${bytes.length} bytes, ${packed} gzip -9`);
  total += packed;
}
console.log(`code: ${total} bytes gzip -9, at most ${max} allowed`);
if (!(total <= max)) {
  console.error(`the code is ${total - max} bytes over its ${max}-byte budget`);
  process.exit(1);
}
