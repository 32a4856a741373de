// The browser side of the web backend, linked with --js-library: Web Audio, localStorage and
// the back gesture. Everything here is called from C++ on the main thread, or answers browser
// events by setting state that C++ reads on its next frame; nothing calls into C++.

mergeInto(LibraryManager.library, {
  $FB__deps: ['$FS'],
  $FB: {
    ctx: null,
    limiter: null,  // the last stage of every play, made with the first one
    // path -> AudioBuffer once decoded, null when it cannot be, absent before the first play.
    buffers: {},
    // path -> the plays that wait for its decoding.
    waiting: {},
    // id -> {source, at}: what is sounding (or waits for its decoding). Plain objects only:
    // the library's state is written out as a literal when the page is built.
    voices: {},
    paused: false,
    unlocked: false,
    failures: [],
    decodes: 0,
    backPresses: 0,
    guarded: false,
    // A play asked for this long before the first touch unlocks the sound is dropped then.
    staleMs: 500,

    now: function() {
      return (typeof performance !== 'undefined') ? performance.now() : Date.now();
    },

    // Browsers keep a new context suspended until a touch or key; the first one resumes it
    // (older Safari only once a sound has started inside the touch: a silent one does).
    unlock: function() {
      if (!FB.ctx || FB.paused || FB.ctx.state === 'running') return;
      try {
        var silence = FB.ctx.createBufferSource();
        silence.buffer = FB.ctx.createBuffer(1, 1, 22050);
        silence.connect(FB.ctx.destination);
        silence.start(0);
      } catch (e) {
      }
      FB.quietly(FB.ctx.resume());
    },

    // Older Safari returns nothing from resume() and suspend().
    quietly: function(promise) {
      if (promise && promise.catch) promise.catch(function() {});
    },

    // The first time the context runs, plays asked for long before are dropped rather than
    // heard late (a voice-over of a screen the child has already left).
    stateChanged: function() {
      if (FB.unlocked || FB.ctx.state !== 'running') return;
      FB.unlocked = true;
      var oldest = FB.now() - FB.staleMs;
      Object.keys(FB.voices).forEach(function(id) {
        if (FB.voices[id].at < oldest) FB.stopVoice(id);
      });
    },

    // Every play ends in one limiter, so struck strings that pile up are pulled down smoothly
    // instead of clipping at the output; a lone sound passes as it is.
    master: function() {
      if (!FB.limiter) {
        var ctx = FB.ctx;
        var limiter = ctx.createDynamicsCompressor();
        limiter.threshold.value = -2;
        limiter.knee.value = 0;
        limiter.ratio.value = 20;
        limiter.attack.value = 0.002;
        limiter.release.value = 0.15;
        limiter.connect(ctx.destination);
        FB.limiter = limiter;
      }
      return FB.limiter;
    },

    start: function(id, buffer, loop, pitch, pan, gain, at) {
      var ctx = FB.ctx;
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch;
      var node = ctx.createGain();
      node.gain.value = gain;
      source.connect(node);
      var last = node;
      if (pan !== 0 && ctx.createStereoPanner) {
        var panner = ctx.createStereoPanner();
        panner.pan.value = Math.max(-1, Math.min(1, pan));
        node.connect(panner);
        last = panner;
      }
      last.connect(FB.master());
      source.onended = function() {
        var voice = FB.voices[id];
        if (voice && voice.source === source) delete FB.voices[id];
      };
      FB.voices[id] = {source: source, at: at};
      source.start(0);
    },

    stopVoice: function(id) {
      var voice = FB.voices[id];
      if (!voice) return;
      delete FB.voices[id];
      if (voice.source) {
        try { voice.source.stop(0); } catch (e) {}
      }
    },

    decode: function(path) {
      ++FB.decodes;
      FB.buffers[path] = undefined;
      FB.waiting[path] = [];
      var done = function(buffer) {
        FB.buffers[path] = buffer;
        var plays = FB.waiting[path];
        delete FB.waiting[path];
        plays.forEach(function(p) {
          if (!(p.id in FB.voices)) return;  // stopped while decoding
          delete FB.voices[p.id];
          if (buffer) FB.start(p.id, buffer, p.loop, p.pitch, p.pan, p.gain, p.at);
        });
      };
      var failed = function() {
        FB.failures.push(path);
        done(null);
      };
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        failed();
        return;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      try {
        FB.quietly(FB.ctx.decodeAudioData(copy, done, failed));
      } catch (e) {
        failed();
      }
    },
  },

  fb_audio_init__deps: ['$FB'],
  fb_audio_init: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      FB.ctx = new Context();
    } catch (e) {
      return 0;
    }
    FB.ctx.onstatechange = FB.stateChanged;
    ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function(type) {
      window.addEventListener(type, FB.unlock, true);
    });
    FB.stateChanged();
    return 1;
  },

  fb_audio_play__deps: ['$FB'],
  fb_audio_play: function(id, pathPtr, loop, pitch, pan, gain) {
    if (!FB.ctx) return 0;
    var path = UTF8ToString(pathPtr);
    var at = FB.now();
    var buffer = FB.buffers[path];
    if (buffer === null) return 0;  // could not be decoded: silent
    if (buffer) {
      FB.start(id, buffer, loop, pitch, pan, gain, at);
      return 1;
    }
    if (!(path in FB.waiting)) FB.decode(path);
    if (path in FB.waiting) {
      FB.waiting[path].push({id: id, loop: loop, pitch: pitch, pan: pan, gain: gain, at: at});
      FB.voices[id] = {source: null, at: at};
    }
    return FB.buffers[path] === null ? 0 : 1;
  },

  // Decodes the file ahead of its first play, so that a screen's first tap finds it ready.
  fb_audio_preload__deps: ['$FB'],
  fb_audio_preload: function(pathPtr) {
    if (!FB.ctx) return;
    var path = UTF8ToString(pathPtr);
    if (!(path in FB.buffers)) FB.decode(path);
  },

  fb_audio_stop__deps: ['$FB'],
  fb_audio_stop: function(id) {
    FB.stopVoice(id);
  },

  fb_audio_stop_all__deps: ['$FB'],
  fb_audio_stop_all: function() {
    Object.keys(FB.voices).forEach(FB.stopVoice);
  },

  fb_audio_pause_all__deps: ['$FB'],
  fb_audio_pause_all: function() {
    FB.paused = true;
    if (FB.ctx && FB.ctx.state === 'running') FB.quietly(FB.ctx.suspend());
  },

  fb_audio_resume_all__deps: ['$FB'],
  fb_audio_resume_all: function() {
    FB.paused = false;
    if (FB.ctx && FB.unlocked) FB.quietly(FB.ctx.resume());
  },

  fb_audio_is_playing__deps: ['$FB'],
  fb_audio_is_playing: function(id) {
    return (!FB.paused && id in FB.voices) ? 1 : 0;
  },

  // Copies the path of one file that could not be decoded into buf; 0 when there is none.
  fb_audio_take_failure__deps: ['$FB'],
  fb_audio_take_failure: function(buf, size) {
    if (FB.failures.length === 0) return 0;
    stringToUTF8(FB.failures.shift(), buf, size);
    return 1;
  },

  // What the browser test looks at: the context's state, what sounds, the files decoded (and
  // those that could not be) and how many decodings were started.
  fb_audio_report__deps: ['$FB'],
  fb_audio_report: function() {
    var decoded = [];
    for (var p in FB.buffers) {
      if (FB.buffers[p]) decoded.push(p);
    }
    Module['audioReport'] = {
      state: FB.ctx ? FB.ctx.state : 'none',
      unlocked: FB.unlocked,
      sounding: Object.keys(FB.voices).length,
      decoded: decoded,
      tried: Object.keys(FB.buffers).length,
      decodes: FB.decodes,
    };
  },

  // The whole store text under one key: one setItem replaces it at once or throws (quota
  // full, storage turned off) and leaves the old text.
  fb_store_read__deps: ['malloc'],
  fb_store_read: function(keyPtr) {
    var text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(keyPtr));
    } catch (e) {
    }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  fb_store_write: function(keyPtr, textPtr) {
    try {
      window.localStorage.setItem(UTF8ToString(keyPtr), UTF8ToString(textPtr));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // The browser's back button or gesture: a guard entry on top of the page's history turns
  // it into a back key. Browsers honour an entry only once the page has had a user gesture,
  // so the guard is (re)placed on the next touch or key after each back.
  fb_back_install__deps: ['$FB'],
  fb_back_install: function() {
    var guard = function() {
      if (FB.guarded) return;
      FB.guarded = true;
      history.pushState({fretbloom: 'guard'}, '');
    };
    window.addEventListener('popstate', function() {
      if (!FB.guarded) return;
      FB.guarded = false;
      ++FB.backPresses;
    });
    ['touchend', 'mousedown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, guard, true);
    });
  },

  fb_back_take__deps: ['$FB'],
  fb_back_take: function() {
    var n = FB.backPresses;
    FB.backPresses = 0;
    return n;
  },

  // The game has ended: the page shows its play-again offer (index.html).
  fb_page_ended: function() {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },
});
