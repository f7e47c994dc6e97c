// probe.js -- the web test's look inside the page, in the test's copy of the site only: where
// the game shows, how much of the sound the page mixes is loud, and any error on its console.
// Each line goes to the console and, as a request for the empty file probe-note with the line
// in its query, to the test's own server: every browser's requests land in that one log in the
// same form, whatever the browser does with its console.
(function () {
  'use strict';
  var log = console.log;
  function note(text) {
    log.call(console, text);
    fetch('probe-note?' + encodeURIComponent(text), { cache: 'no-store' }).catch(function () {});
  }
  var buffers = 0, loud = 0;
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function () {
    if (this.buffer) {
      var samples = this.buffer.getChannelData(0), peak = 0;
      for (var i = 0; i < samples.length; i++) peak = Math.max(peak, Math.abs(samples[i]));
      buffers++;
      if (peak > 0.01) loud++;
      if (buffers % 20 === 0) note('probe: sound buffers ' + buffers + ' loud ' + loud);
    }
    return start.apply(this, arguments);
  };
  var error = console.error;
  console.error = function () {
    note('probe: console error: ' + Array.prototype.join.call(arguments, ' '));
    error.apply(console, arguments);
  };
  var warn = console.warn;
  console.warn = function () {
    note('probe: console warning: ' + Array.prototype.join.call(arguments, ' '));
    warn.apply(console, arguments);
  };
  window.addEventListener('error', function (e) { note('probe: page error: ' + e.message); });
  window.addEventListener('unhandledrejection', function (e) { note('probe: page error: ' + e.reason); });
  window.addEventListener('load', function () {
    var r = document.getElementById('canvas').getBoundingClientRect();
    note('probe: canvas at ' + Math.round(r.left + window.screenX) + ',' + Math.round(r.top + window.screenY) +
         ' size ' + Math.round(r.width) + 'x' + Math.round(r.height));
  });
})();
