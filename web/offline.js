// offline.js -- has the browser keep the page for playing offline (service-worker.js), where it
// can: on https or on this machine's own address. Elsewhere, or in a browser without service
// workers, the page plays as it always has, from the network.
(function () {
  'use strict';
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
  // Only once the game's own files have loaded and it is about to start, so that the worker's
  // copies of them do not share the first visit's network with the game's. Registering what is
  // already registered fetches nothing: offline too, the page goes on as it came.
  var started = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function () {
    if (started) started.apply(this, arguments);
    navigator.serviceWorker.register('service-worker.js', { scope: './' }).catch(function (error) {
      console.log('The page is not kept for playing offline: ' + error.message);
    });
  };
})();
