// Starts the game on the page: the address's query becomes the game's arguments
// (?seed=1&paused becomes --seed 1 --paused), the console carries the trace, the service
// worker keeps everything for offline play, and the page offers to play again once the game
// has ended (or could not run), so that it is never left blank.
'use strict';

(function () {
  var loading = document.getElementById('loading');
  var ended = document.getElementById('ended');
  var bar = document.getElementById('bar');

  function argumentsFromQuery(search) {
    var args = [];
    new URLSearchParams(search).forEach(function (value, key) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  function offerToPlayAgain(sorry) {
    loading.hidden = true;
    ended.hidden = false;
    if (sorry) {
      var line = document.getElementById('sorry');
      line.textContent = sorry;
      line.hidden = false;
    }
    document.getElementById('again').focus();
  }

  document.getElementById('again').addEventListener('click', function () {
    location.reload();
  });

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: argumentsFromQuery(location.search),
    print: function (line) {
      // When each screen first ran, in ms after the page began to load (the test reports it).
      var m = /^\S+ running (\S+)$/.exec(line);
      if (m && !(m[1] in window.fretbloom.seen)) window.fretbloom.seen[m[1]] = performance.now();
      console.log(line);
    },
    printErr: function (line) { console.warn(line); },
    setStatus: function (status) {
      // "Downloading data... (done/total)" while the assets arrive.
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(status);
      if (m && Number(m[2]) > 0) bar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    },
    // After main: the game has launched and its first screen is drawn.
    postRun: [function () {
      bar.style.width = '100%';
      loading.hidden = true;
      window.fretbloom.started = performance.now();
    }],
    onGameEnded: function () { offerToPlayAgain(); },
    onAbort: function () { offerToPlayAgain('Something went wrong.'); },
  };

  // The step-and-pause hook: stop the clock, run whole ticks, draw.
  window.fretbloom = {
    pause: function () { Module._fretbloom_pause(); },
    resume: function () { Module._fretbloom_resume(); },
    step: function (ticks) { Module._fretbloom_step(ticks); },
    ticks: function () { return window.fretbloom.started ? Module._fretbloom_ticks() : -1; },
    audio: function () { Module._fretbloom_audio_report(); return Module.audioReport; },
    started: 0,
    seen: {},
  };

  // A child playing does not touch the screen all the time: keep it from dimming while the
  // page is shown (asked again whenever the page comes back, as browsers drop the lock).
  function keepAwake() {
    if (navigator.wakeLock && document.visibilityState === 'visible') {
      navigator.wakeLock.request('screen').catch(function () {});
    }
  }
  window.addEventListener('touchend', keepAwake, {once: true, capture: true});
  window.addEventListener('mousedown', keepAwake, {once: true, capture: true});
  document.addEventListener('visibilitychange', keepAwake);

  var probe = document.createElement('canvas');
  if (!window.WebAssembly || !(probe.getContext('webgl') || probe.getContext('experimental-webgl'))) {
    offerToPlayAgain('This browser cannot show the game.');
    return;
  }

  if ('serviceWorker' in navigator) {
    // A new build's worker takes over at once. Had this page begun loading the old build, its
    // files could come from two builds: start again, all from the new one.
    var hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (hadWorker && !window.fretbloom.started) location.reload();
    });
    window.fretbloom.offline = navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).catch(function (e) {
      console.warn('offline play is not available: ' + e);
    });
  }

  // A file that fails to arrive (the network gone during the first visit) stops the loading
  // with an error: offer to try again rather than wait for ever.
  window.addEventListener('error', function () {
    if (!window.fretbloom.started) offerToPlayAgain('The game could not be loaded.');
  });

  var script = document.createElement('script');
  script.src = 'fretbloom.js';
  script.onerror = function () { offerToPlayAgain('The game could not be loaded.'); };
  document.body.appendChild(script);
})();
