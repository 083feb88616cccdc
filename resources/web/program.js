// In a page main returns at once, leaving the program to the page's events.
// emscripten would end it by throwing, and a page's first throw costs about
// a millisecond: it is called here instead, as a plain function. The module's
// bytes are start.js's (Module.wasmBinary).
Module['noInitialRun'] = true;
Module['onRuntimeInitialized'] = function () {
    Module['_main'](0, 0);
};
