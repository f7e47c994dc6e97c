// page.js -- the page around the game: the progress line, the whole-factor enlargement, full
// screen, the scores kept in the browser's storage, and the page that says the game has ended.
var Module = (function () {
  'use strict';
  var WIDTH = 640, HEIGHT = 480;
  var SCORES_FOLDER = '/home/web_user/quorbilatrixon'; // src/platform/platform_web.cpp
  var screenBox = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var statusLine = document.getElementById('status');
  var wantFullscreen = false;
  var keepScores = true;

  // The game as large as the room allows (the screen in full screen, else the window less the
  // lines under the game, which small screens lay over the margin instead). The largest whole
  // factor of the display's own pixels that fits keeps every pixel of the game a square of
  // whole pixels, crisp; it is used wherever it fills three quarters of the room or more, as
  // on a desktop. Otherwise, as on most phones, the picture is scaled to fill the room.
  var CRISP_SHARE = 0.75;
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var width = fullscreenElement() ? screenBox.clientWidth : document.documentElement.clientWidth;
    var height = screenBox.clientHeight;
    var room = Math.min(width / WIDTH, height / HEIGHT); // in CSS pixels per pixel of the game
    var whole = Math.floor(room * ratio);
    var scale = whole >= 1 && whole >= CRISP_SHARE * room * ratio ? whole / ratio : room;
    stage.style.setProperty('--scale', scale);
  }
  window.addEventListener('resize', fit);
  // Full screen where the browser offers it for a page (Safari on an iPad by its webkit names;
  // Safari on an iPhone not at all, where SCREEN MODE leaves the game as it was).
  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function requestFullscreen(element) {
    var request = element.requestFullscreen || element.webkitRequestFullscreen;
    if (!request) return Promise.reject(new Error('no full screen for a page here'));
    try {
      return Promise.resolve(request.call(element));
    } catch (error) {
      return Promise.reject(error);
    }
  }
  function exitFullscreen() {
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    try {
      if (exit) Promise.resolve(exit.call(document)).catch(function () {});
    } catch (error) {}
  }
  // The game is told only from a task of its own, never from inside the flip that asked.
  function tellLeft() {
    setTimeout(function () { Module['_web_left_fullscreen'](); }, 0);
  }
  function fullscreenChanged() {
    fit();
    if (!fullscreenElement() && wantFullscreen) {
      wantFullscreen = false;
      tellLeft();
    }
  }
  document.addEventListener('fullscreenchange', fullscreenChanged);
  document.addEventListener('webkitfullscreenchange', fullscreenChanged);

  function refuseStorage() {
    keepScores = false;
    document.getElementById('storage').hidden = false;
  }

  // The player's folder lives in IndexedDB: read before the game starts (it seeds the folder
  // from the shipped table when empty), written back whenever the game closes a file there.
  function mountScores() {
    var FS = Module['FS'];
    FS.mkdir(SCORES_FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, SCORES_FOLDER);
    Module['addRunDependency']('scores');
    var loaded = false; // the folder read back: its own files written then are no saves
    var done = function (error) {
      if (error) refuseStorage();
      loaded = true;
      Module['removeRunDependency']('scores');
    };
    try {
      FS.syncfs(true, done);
    } catch (error) {
      done(error);
    }
    // One write-back at a time; a save while one runs is written by one more after it.
    var writing = false, again = false;
    var writeBack = function () {
      if (writing) {
        again = true;
        return;
      }
      writing = true;
      FS.syncfs(false, function (error) {
        writing = false;
        if (error) refuseStorage();
        if (again && keepScores) {
          again = false;
          writeBack();
        }
      });
    };
    var close = FS.close;
    FS.close = function (stream) {
      var path = stream.path || '';
      var result = close.apply(this, arguments);
      if (loaded && keepScores && path.indexOf(SCORES_FOLDER + '/') === 0) writeBack();
      return result;
    };
  }

  function ended() {
    if (fullscreenElement()) exitFullscreen();
    stage.hidden = true;
    document.getElementById('ended').hidden = false;
    document.getElementById('howto').hidden = true;
    document.getElementById('touchhelp').hidden = true;
  }

  // On a touch screen the page says how to leave the table, which wants the right button.
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
    document.getElementById('touchhelp').hidden = false;
  }

  document.getElementById('again').addEventListener('click', function () { location.reload(); });
  fit();

  return {
    canvas: canvas,
    // The game's ordinary lines on standard output and error are notes, not errors.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    preRun: [mountScores],
    setStatus: function (text) {
      statusLine.textContent = text ? text.replace('...', '\u2026') : '';
      statusLine.hidden = !text;
    },
    // The game set a video mode: with SDL_FULLSCREEN the game's screen fills the screen.
    setFullscreen: function (want) {
      fit();
      if (want && !fullscreenElement()) {
        wantFullscreen = true;
        requestFullscreen(screenBox).then(function () {
          // A phone turned on its side where the browser allows it; refused elsewhere.
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
        }, function () {
          wantFullscreen = false;
          tellLeft();
        });
      } else if (!want && fullscreenElement()) {
        wantFullscreen = false;
        exitFullscreen();
      }
    },
    // The browser gives the page no sound (no output, or its sound kept suspended): the game
    // plays on silently (src/platform/web_sound.cpp), and the page says so once.
    noSound: function () {
      document.getElementById('nosound').hidden = false;
    },
    showFatal: function (text) {
      statusLine.textContent = text;
      statusLine.hidden = false;
    },
    // EXIT, or an end on a failure: the page says so, with a way to start again. The game's
    // screen calls it as it closes (src/platform/web_video.cpp), which EXIT and every failure
    // reach through SDL_Quit; the runtime's own end comes after.
    ended: ended,
    onExit: ended
  };
})();
