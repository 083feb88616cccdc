// The program's script, held as text that the parser hands over without
// compiling it, runs once the page's first frame is on the screen: its start
// takes the main thread for a few frames' time, and would else keep the
// window from being shown before it.
(function () {
    var started = false;
    var start = function () {
        if (started)
            return;
        started = true;
        var held = document.getElementById('vcl-script');
        var script = document.createElement('script');
        script.text = held.textContent;
        held.remove();
        document.body.appendChild(script);
    };
    // The first frame is presented by the time the second begins.
    requestAnimationFrame(function () {
        requestAnimationFrame(function () { setTimeout(start, 0); });
    });
    // A page behind others is given no frames: it starts all the same.
    setTimeout(start, 200);
})();
