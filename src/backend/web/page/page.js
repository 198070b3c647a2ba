// The page around the story: fetches the story's files into the code's file system, starts the
// code, forwards pointer, keys, size, visibility and full screen to it, and shows what it asks
// for (problems, the turn card, announcements for screen readers, web pages in a new tab).
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('story');
  const loading = $('loading');
  const announcer = $('announcer');
  const fullscreenButton = $('fullscreen');
  let running = false;  // the code has started and the story loaded
  const kAnnouncementKeptMs = 30000;

  function showProblem(title, text) {
    loading.hidden = true;
    $('problem').hidden = false;
    if (title) $('problem-title').textContent = title;
    if (text) $('problem-text').textContent = text;
  }

  // What the code calls (src/backend/web/page.cpp).
  const storyPage = (window.storyPage = {
    // A load problem: one line, as the native program prints it.
    problem(line) {
      console.error(line);
      showProblem();
      $('problem-lines').textContent += line + '\n';
    },
    warning(line) {
      console.error(line);
    },
    noWebGl(why) {
      console.error('sepsis-story: ' + why);
      showProblem('This browser cannot show the story',
                  'The story needs WebGL 2, which this browser does not offer or has turned off. ' +
                      'Try an up-to-date browser, or turn on hardware acceleration in its settings.');
    },
    firstFrame() {
      running = true;
      storyPage.firstFrameAt = performance.now();
      loading.hidden = true;
      fullscreenButton.hidden = !document.fullscreenEnabled;
      registerWorker();
    },
    // The system's "reduce motion" setting, read once as the story starts.
    prefersReducedMotion() {
      return !!(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
    },
    turnCard(shown) {
      $('turn-card').hidden = !shown;
    },
    // Each announcement a paragraph of its own, so that the same words said twice are said.
    // Old ones go once a screen reader has had time to read them (the last four always stay):
    // a whole screen's lines can come in one frame, and one taken away at once is never read.
    announce(text) {
      const p = document.createElement('p');
      p.textContent = text;
      p.dataset.at = performance.now();
      announcer.appendChild(p);
      while (announcer.childNodes.length > 4 &&
             performance.now() - announcer.firstChild.dataset.at > kAnnouncementKeptMs)
        announcer.removeChild(announcer.firstChild);
    },
    // The code allows only https addresses of the story's own links; this checks the scheme
    // again and opens them where the story page cannot be reached from.
    openUrl(url) {
      if (!/^https:\/\//i.test(url)) return;
      window.open(url, '_blank', 'noopener,noreferrer');
    },
    ended() {
      running = false;
      $('ended').hidden = false;
    },
    // For checks and measurements.
    stats() {
      const M = window.Module;
      return M && M.calledRun ? JSON.parse(M.UTF8ToString(M._ss_stats())) : {};
    },
    audioState() {
      const a = window.Module && window.Module.storyAudio;
      return a ? a.ctx.state : 'none';
    },
    where(name) {
      const M = window.Module;
      if (!M || !M.calledRun) return {};
      return JSON.parse(M.UTF8ToString(M.ccall('ss_where', 'number', ['string'], [name])));
    },
    openThroughStory(url) {
      window.Module.ccall('ss_open_url', null, ['string'], [url]);
    },
    announceThroughStory(text) {
      window.Module.ccall('ss_announce', null, ['string'], [text]);
    },
  });

  if (typeof WebGL2RenderingContext === 'undefined') {
    storyPage.noWebGl('this browser has no WebGL 2');
    return;
  }

  // ---- the story's files, fetched in one pack while the code loads
  const fetchOk = (name, as) => fetch(name).then((r) => {
    if (!r.ok) throw new Error(name + ': ' + r.status);
    return r[as]();
  });
  const filesReady = fetchOk('files.json', 'json').then((list) => fetchOk(list.pack, 'arrayBuffer').then((pack) => {
    const bytes = new Uint8Array(pack);
    return list.files.filter((f) => f.offset + f.size <= bytes.length)
        .map((f) => [f.path, bytes.subarray(f.offset, f.offset + f.size)]);
  }));

  window.Module = {
    canvas: canvas,
    preRun: [function () {
      const M = window.Module;
      M.addRunDependency('story files');
      filesReady.then((files) => {
        // A file missing from the pack is missing for the loader too, which names it.
        for (const f of files) {
          const path = '/' + f[0];
          const dir = path.substring(0, path.lastIndexOf('/'));
          M.FS.mkdirTree(dir);
          M.FS.writeFile(path, f[1]);
        }
        M.removeRunDependency('story files');
      }, (err) => storyPage.problem("sepsis-story: cannot fetch the story's files (" + err.message + ')'));
    }],
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    onAbort: (what) => storyPage.problem('sepsis-story: the story stopped (' + what + ')'),
  };
  const code = document.createElement('script');
  code.src = 'sepsis-story.js';
  code.async = true;
  code.onerror = () => storyPage.problem('sepsis-story: cannot fetch the code (sepsis-story.js)');
  document.body.appendChild(code);

  // ---- pointer: mouse, pen and touch alike; the code takes one at a time
  function sendPointer(kind, e) {
    if (!running) return;  // taps while loading do nothing
    const r = canvas.getBoundingClientRect();
    window.Module._ss_pointer(kind, e.pointerId, e.clientX - r.left, e.clientY - r.top);
  }
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    if (canvas.setPointerCapture) {
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
    }
    sendPointer(0, e);
  });
  canvas.addEventListener('pointermove', (e) => sendPointer(1, e));
  canvas.addEventListener('pointerup', (e) => sendPointer(2, e));
  canvas.addEventListener('pointercancel', (e) => sendPointer(3, e));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // ---- keys: the story's own go to it (Shift+Tab and Alt+Left by those names); F11 switches
  // full screen. Only the keys that step a slider or move among options repeat when held.
  const repeating = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown']);
  window.addEventListener('keydown', (e) => {
    if (e.key === 'F11') {
      e.preventDefault();
      toggleFullscreen();
      return;
    }
    if ((e.repeat && !repeating.has(e.key)) || e.ctrlKey || e.metaKey || !running) return;
    const t = e.target;
    if (t && (t.tagName === 'BUTTON' || t.tagName === 'A' || t.tagName === 'INPUT')) return;
    let name = e.key;
    if (e.altKey) name = 'alt+' + name;
    else if (e.shiftKey && e.key === 'Tab') name = 'shift+Tab';
    if (window.Module.ccall('ss_key', 'number', ['string'], [name])) e.preventDefault();
  });

  // ---- size, orientation, visibility
  let resizeQueued = false;
  function resize() {
    resizeQueued = false;
    if (!window.Module || !window.Module.calledRun) return;
    const r = canvas.getBoundingClientRect();
    window.Module._ss_resize(r.width, r.height, window.devicePixelRatio || 1);
  }
  function queueResize() {
    if (resizeQueued) return;
    resizeQueued = true;
    requestAnimationFrame(resize);
  }
  window.addEventListener('resize', queueResize);
  window.addEventListener('orientationchange', queueResize);
  if (window.screen && screen.orientation) screen.orientation.addEventListener('change', queueResize);
  document.addEventListener('visibilitychange', () => {
    if (window.Module && window.Module.calledRun) window.Module._ss_visibility(document.hidden ? 1 : 0);
  });

  // ---- full screen, with landscape locked where the browser allows it
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    const root = document.documentElement;
    if (!root.requestFullscreen) return;
    root.requestFullscreen({navigationUI: 'hide'}).then(() => {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    }, () => {});
  }
  fullscreenButton.addEventListener('click', toggleFullscreen);
  $('turn-fullscreen').addEventListener('click', toggleFullscreen);
  $('turn-fullscreen').hidden = !document.fullscreenEnabled;
  document.addEventListener('fullscreenchange', () => {
    const on = !!document.fullscreenElement;
    fullscreenButton.setAttribute('aria-label', on ? 'Leave full screen' : 'Full screen');
    if (window.Module && window.Module.calledRun) window.Module._ss_fullscreen(on ? 1 : 0);
    queueResize();
  });
  $('again').addEventListener('click', () => location.reload());

  // ---- the story's controls as real buttons beside the canvas, for screen readers: the code
  // lists the usable ones in reading order whenever they change; pressing one presses the
  // control, focusing one gives it the story's focus. The buttons are kept by name, so the one
  // that has the focus keeps it while others come and go.
  const controls = $('controls');
  const mirrored = new Map();  // name -> element
  function callStory(fn, types, args) {
    return running ? window.Module.ccall(fn, 'number', types, args) : 0;
  }
  function mirrorOf(c) {
    let el = mirrored.get(c.name);
    const wanted = c.kind === 'slider' ? 'INPUT' : 'BUTTON';
    if (!el || el.tagName !== wanted) {
      if (el) el.remove();
      el = document.createElement(wanted.toLowerCase());
      el.dataset.name = c.name;
      // Out of the Tab order: Tab moves the story's own focus, which is drawn and announced;
      // a screen reader reaches these by its own navigation.
      el.tabIndex = -1;
      if (c.kind === 'slider') {
        el.type = 'range';
        el.addEventListener('input', () => callStory('ss_slide', ['string', 'number'], [c.name, +el.value]));
      } else {
        el.type = 'button';
        el.addEventListener('click', () => callStory('ss_press', ['string'], [c.name]));
      }
      el.addEventListener('focus', () => callStory('ss_focus', ['string'], [c.name]));
      mirrored.set(c.name, el);
    }
    if (c.kind === 'slider') {
      el.setAttribute('aria-label', c.label);
      el.min = c.min;
      el.max = c.max;
      el.step = c.step || 'any';
      if (document.activeElement !== el) el.value = c.value;
    } else {
      if (el.textContent !== c.label) el.textContent = c.label;
      if (c.kind === 'toggle') el.setAttribute('aria-pressed', c.on ? 'true' : 'false');
    }
    return el;
  }
  // The page's key handler leaves keys on buttons alone; on a mirrored control the keys it
  // handles itself (pressing, moving the focus, moving a range) stay with it, and the story's
  // other keys (Escape pauses, M mutes) still reach the story.
  const kMirrorOwnKeys = new Set(['Enter', ' ', 'Tab', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
                                  'Home', 'End', 'PageUp', 'PageDown']);
  controls.addEventListener('keydown', (e) => {
    if ((kMirrorOwnKeys.has(e.key) && !e.altKey) || e.repeat || e.ctrlKey || e.metaKey) return;
    if (callStory('ss_key', ['string'], [(e.altKey ? 'alt+' : '') + e.key])) e.preventDefault();
  });
  storyPage.controls = function (list) {
    const names = new Set(list.map((c) => c.name));
    for (const [name, el] of mirrored) {
      if (names.has(name)) continue;
      el.remove();
      mirrored.delete(name);
    }
    list.forEach((c, i) => {
      const el = mirrorOf(c);
      if (controls.children[i] !== el) controls.insertBefore(el, controls.children[i] || null);
    });
  };

  // ---- offline: the service worker keeps every file after the first visit
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((err) => console.warn('sepsis-story: no offline copy (' + err.message + ')'));
  }
})();
