// probe.js -- the web test's look inside the page, in the test's copy of the site only: where
// the game shows, how much of the sound the page mixes is loud, and any error on its console.
(function () {
  'use strict';
  var buffers = 0, loud = 0;
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function () {
    if (this.buffer) {
      var samples = this.buffer.getChannelData(0), peak = 0;
      for (var i = 0; i < samples.length; i++) peak = Math.max(peak, Math.abs(samples[i]));
      buffers++;
      if (peak > 0.01) loud++;
      if (buffers % 20 === 0) console.log('probe: sound buffers ' + buffers + ' loud ' + loud);
    }
    return start.apply(this, arguments);
  };
  var error = console.error;
  console.error = function () {
    console.log('probe: console error: ' + Array.prototype.join.call(arguments, ' '));
    error.apply(console, arguments);
  };
  var warn = console.warn;
  console.warn = function () {
    console.log('probe: console warning: ' + Array.prototype.join.call(arguments, ' '));
    warn.apply(console, arguments);
  };
  window.addEventListener('error', function (e) { console.log('probe: page error: ' + e.message); });
  window.addEventListener('unhandledrejection', function (e) { console.log('probe: page error: ' + e.reason); });
  window.addEventListener('load', function () {
    var r = document.getElementById('canvas').getBoundingClientRect();
    console.log('probe: canvas at ' + Math.round(r.left + window.screenX) + ',' + Math.round(r.top + window.screenY) +
                ' size ' + Math.round(r.width) + 'x' + Math.round(r.height));
  });
})();
