// The first frame's window before the program runs: fitted to this
// browser's fonts, with the focus where the program puts it; the presses, pastes
// and drops made on it are kept for the program to answer when it takes the
// window over (dom.js, takenOver).
(function () {
    var form = document.querySelector('.vcl-form[data-vcl]');
    if (!form)
        return;
    // A window wider than the page takes the layout for a narrow screen, as
    // the program lays it out (dom.js, fit), and the keyboard it asks a
    // phone for (dom.js, keypad).
    var fit = function () {
        form.classList.toggle('vcl-narrow',
                              (document.documentElement.clientWidth || innerWidth) < parseFloat(form.style.width));
    };
    fit();
    addEventListener('resize', fit);
    if (/iPhone|iPod/.test(navigator.userAgent))
        form.querySelectorAll('input').forEach(function (input) { input.removeAttribute('inputmode'); });
    // Each label's box fitted to its text in this browser's fonts, whose
    // metrics may differ from those of the browser that wrote the markup, as
    // the program fits it (dom.js, vcl_dom_measure): at the first frame,
    // which lays them out once.
    requestAnimationFrame(function () {
        var labels = form.querySelectorAll('.vcl-label');
        var context = document.createElement('canvas').getContext('2d');
        for (var i = 0; i < labels.length; ++i) {
            var label = labels[i];
            context.font = label.style.font;
            var text = (label.querySelector('.vcl-shown') || label).textContent;
            var metrics = context.measureText(text || ' ');
            var height = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) + 'px';
            label.style.width = (text ? Math.ceil(metrics.width) : 0) + 'px';
            label.style.height = label.style.lineHeight = height;
        }
    });
    // When the browser has the picture decoded: a mark for the benchmarks.
    var canvas = form.querySelector('canvas');
    var picture = canvas && /url\("?(data:[^")]*)/.exec(canvas.style.backgroundImage);
    if (picture) {
        var image = new Image();
        image.src = picture[1];
        image.decode().then(function () { performance.mark('picture-decoded'); }, function () {});
    }
    // The browser gives the focus to the field at its first frame; it
    // selects the field's text, as the program's start does: WebKit puts the
    // caret at the start once the focus event is over, and it is selected
    // again then, unless the person has typed or moved it.
    var first = form.querySelector('[autofocus]');
    if (first && first.select) {
        first.addEventListener('focus', function () {
            first.select();
            setTimeout(function () {
                if (document.activeElement === first && first.selectionEnd === 0 && first.value === first.defaultValue)
                    first.select();
            }, 0);
        }, {once: true});
    }
    var early = window.vclEarly = [];
    // Once the program has an element, its events are the program's.
    var kept = function (event) {
        var target = event.target;
        return window.vclEarly === early && target.closest && form.contains(target) && !target.vclId && !form.vclId;
    };
    form.addEventListener('click', function (event) {
        var button = event.target.closest && event.target.closest('button');
        if (!button || !kept(event))
            return;
        var close = button.classList.contains('vcl-close');
        early.push({id: +(close ? form : button).dataset.vcl, close: close});
    });
    var hold = function (event, data) {
        if (typeof data !== 'string' || !kept(event) || event.target.tagName !== 'INPUT')
            return;
        event.preventDefault();
        event.target.focus();
        early.push({id: +event.target.dataset.vcl, paste: data});
    };
    form.addEventListener('paste', function (event) {
        hold(event, event.clipboardData && event.clipboardData.getData('text/plain'));
    });
    form.addEventListener('drop', function (event) {
        hold(event, event.dataTransfer && event.dataTransfer.getData('text/plain'));
    });
})();
