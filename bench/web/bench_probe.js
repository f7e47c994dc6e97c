// bench_probe.js -- the web benchmark's look inside the page (its copy of the site only): when
// the first frame shows, and every frame the game presents, logged once a second.
(function () {
  'use strict';
  var frames = 0, first = 0;
  var drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function () {
    // A presented frame is the copy onto the page's canvas (src/platform/web_screen.cpp).
    if (this.canvas.id === 'canvas') {
      frames++;
      if (!first) {
        first = performance.now();
        console.log('bench: first frame at ' + first.toFixed(0) + ' ms');
      }
    }
    return drawImage.apply(this, arguments);
  };
  setInterval(function () {
    console.log('bench: frames ' + frames + ' at ' + performance.now().toFixed(0));
  }, 1000);
})();
