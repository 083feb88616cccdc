// The program's WebAssembly, from the page's own element: decoded natively
// where the browser can, and compiled at once, since it is small enough to
// wait for less than a round through the event loop would take.
(function () {
    // The smallest module with a try block: where it is refused, so would
    // the program be, and the page says why rather than stay blank.
    var withExceptions = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
                                         10, 7, 1, 5, 0, 6, 64, 11, 11]);
    if (typeof WebAssembly !== 'object' || !WebAssembly.validate(withExceptions)) {
        document.getElementById('vcl-unsupported').hidden = false;
        throw new Error('this browser has no WebAssembly exceptions');
    }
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
