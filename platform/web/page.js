// The page around the module: starts Portrait on a fresh instance, shows each
// picture it completes on a display refresh of its own, sends it keys by their
// place on the keyboard, and shows what it wrote and how it ended.
(() => {
  'use strict';
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const stdout = document.getElementById('stdout');
  const status = document.getElementById('status');
  const runAgain = document.getElementById('run-again');
  const end = document.getElementById('end');
  const squarePixels = document.getElementById('square-pixels');
  const integerScale = document.getElementById('integer-scale');
  const controls = document.getElementById('controls');
  const below = document.getElementById('below');
  const tracing = new URLSearchParams(location.search).has('trace');
  // The keys the program answers to: while it runs they must not scroll the
  // page or press a focused button. The browser's own keys (F5, F12, ...) are
  // left to it.
  const programKeys = new Set(['Space', 'Enter', 'NumpadEnter', 'Escape', 'ScrollLock', 'Pause']);

  let instance = null;
  // Each browser key's place, by its code, as the module numbers them.
  let places = null;
  let running = false;
  let refreshRequested = false;
  let screenshots = 0;

  // One picture per display refresh, in order: the model completes 70 a
  // second and the display shows 60, and no animation frame may be lost.
  function present() {
    refreshRequested = false;
    const pointer = instance._portrait_next_picture();
    if (pointer !== 0) {
      // The canvas's own buffer is the adapter's picture, whose size follows
      // the mode: 320 x 200, or the text screen's 720 x 400.
      const width = instance._portrait_picture_width(), height = instance._portrait_picture_height();
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        layout();
      }
      const pixels = new Uint8ClampedArray(instance.HEAPU8.buffer, pointer, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
    }
    if (instance._portrait_picture_waiting()) {
      requestRefresh();
    }
  }

  function requestRefresh() {
    if (!refreshRequested) {
      refreshRequested = true;
      requestAnimationFrame(present);
    }
  }

  function ended(code) {
    running = false;
    pointersHeld.clear();
    status.value = String(code);
    end.hidden = true;
    runAgain.hidden = false;
  }

  function start() {
    stdout.textContent = '';
    status.value = '';
    runAgain.hidden = true;
    end.hidden = false;
    Portrait({
      print: (line) => { stdout.textContent += line.replace(/\r$/, '') + '\n'; },
      printErr: (line) => console.error(line),
      portraitFrameWaiting: requestRefresh,
      portraitEnded: ended,
      // The module the page began to compile before this script came, made
      // into each run's instance; the single file has its module inside.
      instantiateWasm: typeof portraitWasm === 'undefined' ? undefined : (imports, receive) => {
        portraitWasm.then((module) => WebAssembly.instantiate(module, imports).then((made) => receive(made, module)))
          .catch((reason) => {
            console.error('portrait.wasm: ' + reason);
            showTheRest();
          });
        return {};
      },
    }).then((module) => {
      instance = module;
      running = true;
      // The machine first; the keys' places can wait for its first wait.
      module._portrait_run(tracing ? 1 : 0);
      showTheRest();
      if (places === null) {
        places = new Map();
        for (let place = 0, code; (code = module._portrait_place_code(place)) !== 0; place++) {
          places.set(module.UTF8ToString(code), place);
        }
      }
    });
  }

  function key(event, down) {
    if (event.code === 'F11') {
      event.preventDefault();
      if (down && !event.repeat) {
        toggleFullscreen();
      }
      return;
    }
    if (!running) {
      return;
    }
    if (programKeys.has(event.code)) {
      event.preventDefault();
    }
    // The browser's repeats are not the keyboard's: the model repeats itself.
    if (!event.repeat) {
      send(event.code, down);
    }
  }

  // A key is handed over as its place's number: a string would take the
  // module's stack, which a sleeping program gives back only when it wakes.
  function send(code, down) {
    const place = places.get(code);
    if (running && place !== undefined) {
      instance._portrait_key(place, down ? 1 : 0);
    }
  }

  // A finger or a mouse button held on the picture is Space held, for as
  // long as any of them stays down.
  const pointersHeld = new Set();
  function pointerDown(event) {
    if (!running || (event.pointerType === 'mouse' && event.button !== 0)) {
      return;
    }
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    pointersHeld.add(event.pointerId);
    if (pointersHeld.size === 1) {
      send('Space', true);
    }
  }

  function pointerUp(event) {
    if (pointersHeld.delete(event.pointerId) && pointersHeld.size === 0) {
      send('Space', false);
    }
  }

  // Esc pressed and let go, for a device without keys.
  function endRun() {
    send('Escape', true);
    send('Escape', false);
  }

  // A key let go while the page is not listening would stay down for ever.
  function releaseAll() {
    pointersHeld.clear();
    if (running) {
      instance._portrait_release_all();
    }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      canvas.requestFullscreen();
    }
  }

  function screenshot() {
    canvas.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'portrait-' + String(++screenshots).padStart(3, '0') + '.png';
      link.click();
      URL.revokeObjectURL(link.href);
    }, 'image/png');
  }

  // The controls and the help come after the program has started, or once a
  // slow module has kept the page waiting for a moment: laid out before, in
  // a fresh renderer, their text would hold the thread that compiles and
  // starts the program, and the first picture with it.
  function showTheRest() {
    if (below.hidden) {
      below.hidden = false;
      layout();
    }
  }

  // As large as fits: 4:3 as a VGA monitor showed it, or square pixels
  // (16:10); integer scaling takes a whole number of display pixels for each
  // of the adapter's columns.
  function layout() {
    const full = document.fullscreenElement === canvas;
    const heightPerWidth = squarePixels.checked ? canvas.height / canvas.width : 3 / 4;
    const roomWidth = full ? innerWidth : document.documentElement.clientWidth - 32;
    const roomHeight = full ? innerHeight : innerHeight - controls.offsetHeight - 48;
    // Never wider than the room: on a phone the text screen's 720 columns
    // are more than its screen's pixels.
    let width = Math.max(1, Math.min(roomWidth, roomHeight / heightPerWidth));
    const scale = Math.floor((width * devicePixelRatio) / canvas.width);
    if (integerScale.checked && scale >= 1) {
      width = scale * canvas.width / devicePixelRatio;
    }
    const height = width * heightPerWidth;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    // Fullscreen stretches the canvas over the screen: the padding letterboxes it.
    canvas.style.padding = full ? `${(innerHeight - height) / 2}px ${(innerWidth - width) / 2}px` : '0';
  }

  window.addEventListener('keydown', (event) => key(event, true));
  window.addEventListener('keyup', (event) => key(event, false));
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      releaseAll();
    }
  });
  canvas.addEventListener('pointerdown', pointerDown);
  canvas.addEventListener('pointerup', pointerUp);
  canvas.addEventListener('pointercancel', pointerUp);
  // A long press would open the browser's menu for the picture.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  end.addEventListener('click', endRun);
  if (navigator.maxTouchPoints > 0) {
    document.getElementById('touch-help').hidden = false;
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  squarePixels.addEventListener('change', layout);
  integerScale.addEventListener('change', layout);
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('screenshot').addEventListener('click', screenshot);
  runAgain.addEventListener('click', start);
  // The module first. The canvas takes its size on the first display
  // refresh, when it is all there is to lay out, and again with the rest.
  start();
  setTimeout(showTheRest, 200);
  requestAnimationFrame(layout);
})();
