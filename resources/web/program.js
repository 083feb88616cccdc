// The program's WebAssembly, from the page's own element: decoded natively
// where the browser can, and compiled at once, since it is small enough to
// wait for less than a round through the event loop would take.
(function () {
    var element = document.getElementById('vcl-program');
    var text = element.textContent;
    element.remove();
    var bytes;
    if (Uint8Array.fromBase64) {
        bytes = Uint8Array.fromBase64(text);
    } else {
        var decoded = atob(text);
        bytes = new Uint8Array(decoded.length);
        for (var i = 0; i < decoded.length; ++i)
            bytes[i] = decoded.charCodeAt(i);
    }
    Module['wasmBinary'] = bytes;
})();

// In a page main returns at once, leaving the program to the page's events.
// emscripten would end it by throwing, and a page's first throw costs about
// a millisecond: it is called here instead, as a plain function.
Module['noInitialRun'] = true;
Module['onRuntimeInitialized'] = function () {
    Module['_main'](0, 0);
};
