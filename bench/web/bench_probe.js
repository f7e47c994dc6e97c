// bench_probe.js -- the web benchmark's look inside the page (its copy of the site only): when
// the first frame shows, and every frame the game presents, logged once a second.
(function () {
  'use strict';
  var frames = 0, first = 0;
  // A presented frame is what goes onto the page's canvas: putImageData
  // (src/platform/web_video.cpp), or drawImage in builds on emscripten's SDL port.
  var proto = CanvasRenderingContext2D.prototype;
  ['putImageData', 'drawImage'].forEach(function (name) {
    var original = proto[name];
    proto[name] = function () {
      if (this.canvas.id === 'canvas') {
        frames++;
        if (!first) {
          first = performance.now();
          console.log('bench: first frame at ' + first.toFixed(0) + ' ms');
        }
      }
      return original.apply(this, arguments);
    };
  });
  setInterval(function () {
    console.log('bench: frames ' + frames + ' at ' + performance.now().toFixed(0));
  }, 1000);
})();
