// The conformance suite's page: the suite asks the automation for input
// through a request the automation polls for, and waits until it is done;
// its output and status are kept for the automation to read.
Module['vclConformanceAsk'] = function (action, argument) {
    return new Promise(function (resolve) {
        window.conformanceRequest = {action: action, argument: argument, resolve: resolve};
    });
};
window.conformanceOutput = [];
Module['print'] = Module['printErr'] = function (line) {
    window.conformanceOutput.push(line);
};
Module['onExit'] = function (status) {
    window.conformanceStatus = status;
};
// A text as UTF-8 on the program's heap, for it to free.
var VclConformance = {
    text: function (value) {
        var length = lengthBytesUTF8(value) + 1;
        var buffer = _malloc(length);
        stringToUTF8(value, buffer, length);
        return buffer;
    },
};
