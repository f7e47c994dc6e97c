// bench_probe.js -- the web benchmark's look inside the page (its copy of the site only): where
// the game shows on the screen, when the first frame shows, and every frame the game presents,
// logged once a second.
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
  // The measurer reads the page's picture at this place of the screen.
  window.addEventListener('load', function () {
    var r = document.getElementById('canvas').getBoundingClientRect();
    console.log('bench: canvas at ' + Math.round(r.left + window.screenX) + ',' + Math.round(r.top + window.screenY));
  });
})();
