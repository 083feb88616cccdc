// The web backend's side in the page: the DOM elements behind the peers,
// by number, and the browser's events handed to the C++ side
// (vcl_web_event), which runs them guarded. Linked with --js-library.

mergeInto(LibraryManager.library, {
    $VclDom: {
        elements: [null], // 0 stands for no element
        // What the C++ side is told of: see Dom.h.
        CLICKED: 1,
        CLOSED: 2,
        PAINT: 3,
        ERROR_CLOSED: 4,

        add: function (element) {
            VclDom.elements.push(element);
            return VclDom.elements.length - 1;
        },
        event: function (id, kind) {
            Module['_vcl_web_event'](id, kind);
        },
        text: function (pointer) {
            return UTF8ToString(pointer);
        },
        give: function (text, buffer, size) { // the length in bytes; written only if it fits
            var length = lengthBytesUTF8(text);
            if (length < size)
                stringToUTF8(text, buffer, size);
            return length;
        },
        // The language's, where it is one that the layer reads (as the core
        // checks it), so that the keypad types what the reading takes.
        separator: function () {
            try {
                var parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
                for (var i = 0; i < parts.length; ++i)
                    if (parts[i].type === 'decimal' && [',', '.', '\u066B'].indexOf(parts[i].value) >= 0)
                        return parts[i].value;
            } catch (e) {
            }
            return '.';
        },
        // The chain that Tab goes round, of the form that holds the element.
        tabKey: function (form, event) {
            var chain = form.vclChain || [];
            if (event.key !== 'Tab' || chain.length === 0)
                return;
            var at = chain.indexOf(document.activeElement);
            var next = at < 0 ? 0 : (at + (event.shiftKey ? chain.length - 1 : 1)) % chain.length;
            event.preventDefault();
            VclDom.focus(chain[next]);
        },
        // A phone's keypad with the digits, the separator and the minus; an
        // iPhone's decimal pad has no minus, and it keeps its keyboard, whose
        // digits layer has them all.
        keypad: function (input) {
            if (/iPhone|iPod/.test(navigator.userAgent))
                input.removeAttribute('inputmode');
            else
                input.setAttribute('inputmode', 'decimal');
        },
        focus: function (element) {
            element.focus({preventScroll: false});
            if (element.tagName === 'INPUT')
                element.select();
        },
        // A label's text, and where it has a name of its own for screen
        // readers (a plain span can have none), that name said in its place.
        shown: function (label) {
            return label.querySelector('.vcl-shown') || label;
        },
        name: function (label, name) {
            var shown = label.querySelector('.vcl-shown');
            if (!shown) {
                shown = document.createElement('span');
                shown.className = 'vcl-shown';
                shown.setAttribute('aria-hidden', 'true');
                shown.textContent = label.textContent;
                var said = document.createElement('span');
                said.className = 'vcl-said';
                label.textContent = '';
                label.appendChild(shown);
                label.appendChild(said);
            }
            label.querySelector('.vcl-said').textContent = name;
        },
        // Inserts text at the field's selection, as typing would.
        insert: function (input, text) {
            var start = input.selectionStart, end = input.selectionEnd;
            input.setRangeText(text, start, end, 'end');
            input.dispatchEvent(new Event('input', {bubbles: true}));
        },
        // The line a paste into input keeps of text; null where the program
        // has no room for it, which it has said.
        pastedLine: function (input, text) {
            if (!Module['_vcl_web_paste_fits'](input.value.length, text.length))
                return null;
            var length = lengthBytesUTF8(text) + 1;
            var buffer = _malloc(length);
            if (!buffer) {
                Module['_vcl_web_refuse_paste']();
                return null;
            }
            stringToUTF8(text, buffer, length);
            var line = UTF8ToString(Module['_vcl_web_pasted_line'](buffer));
            _free(buffer);
            return line;
        },
        schedulePaint: function (canvas) {
            if (canvas.vclPaintScheduled)
                return;
            canvas.vclPaintScheduled = true;
            requestAnimationFrame(function () {
                canvas.vclPaintScheduled = false;
                if (!canvas.isConnected)
                    return;
                var ratio = window.devicePixelRatio || 1;
                // A narrow screen's layout stretches it to the row.
                if (canvas.closest('.vcl-narrow'))
                    ratio *= canvas.clientWidth / canvas.vclWidth || 1;
                var width = Math.max(1, Math.round(canvas.vclWidth * ratio));
                var height = Math.max(1, Math.round(canvas.vclHeight * ratio));
                if (canvas.width !== width || canvas.height !== height) {
                    canvas.width = width;
                    canvas.height = height;
                }
                canvas.getContext('2d').clearRect(0, 0, width, height);
                VclDom.event(canvas.vclId, VclDom.PAINT);
            });
        },
        // A change of zoom or of the screen's density: the pictures drawn again
        // crisp. Zooming resizes the viewport as well; an emulated density
        // change may only do that.
        ratio: 0,
        ratioChanged: function () {
            if (window.devicePixelRatio === VclDom.ratio)
                return;
            VclDom.watchRatio();
            VclDom.elements.forEach(function (element) {
                if (element && element.tagName === 'CANVAS' && element.vclId)
                    VclDom.schedulePaint(element);
            });
        },
        watchRatio: function () {
            if (!VclDom.ratio)
                window.addEventListener('resize', VclDom.ratioChanged);
            VclDom.ratio = window.devicePixelRatio || 1;
            matchMedia('(resolution: ' + VclDom.ratio + 'dppx)').addEventListener('change', VclDom.ratioChanged,
                                                                                   {once: true});
        },
        // A window wider than the page is laid out for a narrow screen: its
        // controls in rows, top to bottom and each row left to right as the
        // design has them, a control wider than half the window in a row of
        // its own; the grid's columns line the rows' controls up.
        rows: function (form) {
            var bounds = function (element) {
                return {element: element, left: parseFloat(element.style.left) || 0, top: parseFloat(element.style.top) || 0,
                        width: parseFloat(element.style.width) || 0, height: parseFloat(element.style.height) || 0};
            };
            var half = (parseFloat(form.style.width) || 0) / 2;
            var items = Array.prototype.map.call(form.vclClient.children, bounds).sort(function (a, b) {
                return a.top - b.top || a.left - b.left;
            });
            var rows = [];
            items.forEach(function (item) {
                var row = rows[rows.length - 1];
                var first = row && !row.alone && row.items[0];
                var middle = item.top + item.height / 2;
                if (item.width <= half && first && middle >= first.top && middle <= first.top + first.height)
                    row.items.push(item);
                else
                    rows.push({alone: item.width > half, items: [item]});
            });
            var columns = Math.max.apply(null, rows.map(function (row) { return row.items.length; }).concat([1]));
            rows.forEach(function (row, index) {
                row.items.sort(function (a, b) { return a.left - b.left; });
                row.items.forEach(function (item, column) {
                    item.element.style.gridRow = String(index + 1);
                    item.element.style.gridColumn = column === row.items.length - 1 ? (column + 1) + ' / -1' : String(column + 1);
                });
            });
            form.vclClient.style.gridTemplateColumns = (columns > 1 ? 'repeat(' + (columns - 1) + ', auto) ' : '') + '1fr';
        },
        // Laid out again as the page changes size; in the narrow layout the
        // picture, as wide as the page, is drawn again at every change.
        fit: function (form) {
            var narrow = VclDom.viewportWidth() < (parseFloat(form.style.width) || 0);
            if (narrow === form.classList.contains('vcl-narrow') && !narrow)
                return;
            form.classList.toggle('vcl-narrow', narrow);
            form.querySelectorAll('canvas').forEach(function (canvas) {
                if (canvas.vclId)
                    VclDom.schedulePaint(canvas);
            });
        },
        fitAll: function () {
            document.querySelectorAll('.vcl-form').forEach(VclDom.fit);
        },
        // The window's place: where the program centred it, centred again by
        // the style sheet as the page changes size (in halves of a pixel
        // where a browser has no round()); else where it was put, kept
        // within the page.
        place: function (form, left, top, width, height) {
            var style = form.style;
            var centred = function (side, at, viewport, length) {
                if (at !== Math.max(0, Math.trunc((viewport - length) / 2)))
                    return side + ': max(0px, min(' + at + 'px, 100% - ' + length + 'px)); ';
                var half = '(100% - ' + length + 'px) / 2';
                return side + ': max(0px, calc(' + half + ')); ' + side + ': max(0px, round(down, ' + half + ', 1px)); ';
            };
            style.removeProperty('left');
            style.removeProperty('top');
            form.setAttribute('style', centred('left', left, VclDom.viewportWidth(), width) +
                                       centred('top', top, VclDom.viewportHeight(), height) + form.getAttribute('style'));
        },
        viewportWidth: function () {
            return document.documentElement.clientWidth || window.innerWidth;
        },
        viewportHeight: function () {
            return document.documentElement.clientHeight || window.innerHeight;
        },
        // The elements of each kind, as the markup of the page's first frame
        // has them too: see wire for what each is told to do.
        classes: ['vcl-label', 'vcl-edit', 'vcl-button', 'vcl-image', 'vcl-form'],
        make: function (kind) {
            var element;
            switch (kind) {
            case 0: // a label
                element = document.createElement('span');
                break;
            case 1: // a field
                element = document.createElement('input');
                element.type = 'text';
                element.spellcheck = false;
                element.autocomplete = 'off';
                element.setAttribute('autocapitalize', 'off');
                VclDom.keypad(element);
                break;
            case 2: // a button
                element = document.createElement('button');
                element.type = 'button';
                break;
            case 3: // a picture
                element = document.createElement('canvas');
                element.setAttribute('role', 'img');
                break;
            default: // a window: its frame, title bar, close box and scrolling client area
                element = document.createElement('div');
                element.setAttribute('role', 'dialog');
                element.hidden = true;
                var bar = document.createElement('div');
                bar.className = 'vcl-title';
                var caption = document.createElement('span');
                caption.className = 'vcl-caption';
                var close = document.createElement('button');
                close.type = 'button';
                close.className = 'vcl-close';
                close.tabIndex = -1;
                close.textContent = '\u2715';
                bar.appendChild(caption);
                bar.appendChild(close);
                var client = document.createElement('div');
                client.className = 'vcl-client';
                var extent = document.createElement('div');
                extent.className = 'vcl-extent';
                client.appendChild(extent);
                element.appendChild(bar);
                element.appendChild(client);
                break;
            }
            element.className = VclDom.classes[kind];
            return element;
        },
        wire: function (element, kind, id) {
            element.vclId = id;
            switch (kind) {
            case 1:
                element.addEventListener('keydown', function (event) {
                    // The keypad's decimal key types the user's separator, whatever the layout gives.
                    if (event.code === 'NumpadDecimal' || event.code === 'NumpadComma') {
                        event.preventDefault();
                        VclDom.insert(element, VclDom.separator());
                    }
                });
                element.addEventListener('paste', function (event) {
                    // No text (an image, or nothing) pastes nothing: the
                    // browser's own paste leaves the selection as it is.
                    var data = event.clipboardData && event.clipboardData.getData('text/plain');
                    if (!data)
                        return;
                    event.preventDefault();
                    var line = VclDom.pastedLine(element, data);
                    if (line !== null)
                        VclDom.insert(element, line);
                });
                element.addEventListener('drop', function (event) {
                    var data = event.dataTransfer && event.dataTransfer.getData('text/plain');
                    if (!data)
                        return;
                    event.preventDefault();
                    element.focus();
                    var line = VclDom.pastedLine(element, data);
                    if (line !== null)
                        VclDom.insert(element, line);
                });
                break;
            case 2:
                element.addEventListener('click', function () { VclDom.event(id, VclDom.CLICKED); });
                break;
            case 4:
                element.vclCaption = element.querySelector('.vcl-caption');
                element.vclClient = element.querySelector('.vcl-extent');
                element.addEventListener('keydown', function (event) { VclDom.tabKey(element, event); });
                element.querySelector('.vcl-close').addEventListener('click', function () {
                    VclDom.event(id, VclDom.CLOSED);
                });
                break;
            }
        },

        // The window of the page's first frame, written into it when it was
        // built, is taken over element by element as the program makes its
        // own, the first window in place of the first it makes: what the
        // person has typed stays, and the presses made before are answered
        // once the window is shown (first-frame.js keeps them).
        firstFrame: null,
        adopt: function (id, kind) {
            if (id === 1 && kind === 4)
                VclDom.firstFrame = document.querySelector('.vcl-form[data-vcl="1"]');
            var frame = VclDom.firstFrame;
            if (!frame)
                return null;
            var element = frame.getAttribute('data-vcl') === String(id) ? frame
                                                                         : frame.querySelector('[data-vcl="' + id + '"]');
            if (!element || !element.classList.contains(VclDom.classes[kind]))
                return null;
            element.vclAdopted = true;
            return element;
        },
        adopted: function (element) {
            return VclDom.firstFrame !== null && element.vclAdopted === true;
        },
        takenOver: function () {
            var frame = VclDom.firstFrame;
            VclDom.firstFrame = null;
            frame.querySelectorAll('[data-vcl]').forEach(function (element) {
                if (!element.vclAdopted)
                    element.remove(); // the program made no such control
            });
            var early = window.vclEarly || [];
            window.vclEarly = null;
            for (var i = 0; i < early.length; ++i) {
                // Behind an error box, or after the end, a person could press nothing more.
                if (document.querySelector('dialog.vcl-error') || document.documentElement.dataset.exitCode)
                    break;
                var press = early[i];
                var element = VclDom.elements[press.id];
                if (!element)
                    continue;
                if (press.paste === undefined) {
                    VclDom.event(press.id, press.close ? VclDom.CLOSED : VclDom.CLICKED);
                    continue;
                }
                var line = VclDom.pastedLine(element, press.paste);
                if (line !== null)
                    VclDom.insert(element, line);
            }
        },
        // The page as it is built into its first frame: the window as the
        // program has made it, in a <template> for the build to take.
        writeFirstFrame: function (form) {
            var copy = form.cloneNode(true);
            var live = form.querySelectorAll('[data-vcl]');
            copy.querySelectorAll('[data-vcl]').forEach(function (element, index) {
                if (element.tagName === 'INPUT')
                    element.setAttribute('value', live[index].value);
                if (live[index] === document.activeElement)
                    element.setAttribute('autofocus', '');
                element.removeAttribute('data-drawn');
            });
            copy.classList.remove('vcl-narrow'); // the page that opens it decides
            var template = document.createElement('template');
            template.id = 'vcl-first-frame';
            template.content.appendChild(copy);
            document.body.appendChild(template);
        },

        // Polite: the result is said after what the reader is saying.
        announced: [],
        announce: function (label) {
            if (VclDom.announced.indexOf(label) < 0)
                VclDom.announced.push(label);
            if (VclDom.announced.length > 1)
                return;
            setTimeout(function () {
                var parts = VclDom.announced.filter(function (element) { return element.isConnected; })
                    .map(function (element) {
                        return ((element.getAttribute('aria-description') || '') + ' ' + element.textContent).trim();
                    });
                VclDom.announced = [];
                var region = document.getElementById('vcl-live');
                if (region && parts.length)
                    region.textContent = parts.join(', ');
            }, 0);
        },
    },

    vcl_dom_create__deps: ['$VclDom'],
    vcl_dom_create: function (kind) {
        var id = VclDom.elements.length;
        var element = VclDom.adopt(id, kind) || VclDom.make(kind);
        element.dataset.vcl = id;
        VclDom.wire(element, kind, id);
        return VclDom.add(element);
    },

    vcl_dom_destroy__deps: ['$VclDom'],
    vcl_dom_destroy: function (id) {
        var element = VclDom.elements[id];
        if (element)
            element.remove();
        VclDom.elements[id] = null;
    },

    vcl_dom_set_parent__deps: ['$VclDom'],
    vcl_dom_set_parent: function (id, parent) {
        var element = VclDom.elements[id];
        var into = parent ? VclDom.elements[parent] : null;
        if (into && into.vclClient) {
            if (element.parentNode !== into.vclClient) // moving it would take away its focus
                into.vclClient.appendChild(element);
        }
        else if (!parent)
            element.remove();
    },

    vcl_dom_set_bounds__deps: ['$VclDom'],
    vcl_dom_set_bounds: function (id, left, top, width, height) {
        var element = VclDom.elements[id];
        var style = element.style;
        style.width = width + 'px';
        style.height = height + 'px';
        if (element.classList.contains('vcl-form')) {
            VclDom.place(element, left, top, width, height);
        } else {
            style.left = left + 'px';
            style.top = top + 'px';
        }
        if (element.classList.contains('vcl-label'))
            style.lineHeight = height + 'px'; // the line the label was measured for
        if (element.tagName === 'CANVAS') {
            element.vclWidth = width;
            element.vclHeight = height;
            style.aspectRatio = width + ' / ' + height; // for a narrow screen's layout
            VclDom.schedulePaint(element);
        }
    },

    vcl_dom_set_font__deps: ['$VclDom'],
    vcl_dom_set_font: function (id, font) {
        VclDom.elements[id].style.font = VclDom.text(font);
    },

    vcl_dom_show__deps: ['$VclDom'],
    vcl_dom_show: function (id) {
        var element = VclDom.elements[id];
        element.hidden = false;
        if (element.classList.contains('vcl-form') && !element.vclShown) {
            element.vclShown = true;
            if (!element.isConnected)
                (document.getElementById('vcl-desktop') || document.body).appendChild(element);
            VclDom.watchRatio();
            VclDom.rows(element);
            VclDom.fit(element);
            if (!VclDom.fitting) {
                VclDom.fitting = true;
                window.addEventListener('resize', VclDom.fitAll);
            }
            // As soon as the program's start is over, before any other event.
            if (element === VclDom.firstFrame)
                queueMicrotask(VclDom.takenOver);
            else if (/[?&]vcl-prerender(&|$)/.test(location.search))
                queueMicrotask(function () { VclDom.writeFirstFrame(element); });
        }
    },

    vcl_dom_set_text__deps: ['$VclDom'],
    vcl_dom_set_text: function (id, text) {
        var element = VclDom.elements[id];
        var value = VclDom.text(text);
        if (element.tagName === 'INPUT') {
            // What was typed before the program ran is kept.
            if (!VclDom.adopted(element) || element.value === element.defaultValue)
                element.value = value;
        } else if (element.classList.contains('vcl-label')) {
            VclDom.shown(element).textContent = value;
        } else if (element.vclCaption) {
            element.vclCaption.textContent = value;
            element.setAttribute('aria-label', value);
            document.title = value;
        } else
            element.textContent = value;
    },

    vcl_dom_get_text__deps: ['$VclDom'],
    vcl_dom_get_text: function (id, buffer, size) {
        var element = VclDom.elements[id];
        return VclDom.give(element.tagName === 'INPUT' ? element.value : VclDom.shown(element).textContent, buffer, size);
    },

    vcl_dom_set_attribute__deps: ['$VclDom'],
    vcl_dom_set_attribute: function (id, name, value) {
        var element = VclDom.elements[id];
        name = VclDom.text(name);
        if (name === 'aria-label' && element.classList.contains('vcl-label'))
            VclDom.name(element, VclDom.text(value));
        else
            element.setAttribute(name, VclDom.text(value));
    },

    vcl_dom_set_close_label__deps: ['$VclDom'],
    vcl_dom_set_close_label: function (form, label) {
        VclDom.elements[form].querySelector('.vcl-close').setAttribute('aria-label', VclDom.text(label));
    },

    vcl_dom_focus__deps: ['$VclDom'],
    vcl_dom_focus: function (id) {
        // The first frame gave the focus already, and the person may have moved it since.
        var frame = VclDom.firstFrame;
        if (frame && frame.contains(document.activeElement))
            return;
        VclDom.focus(VclDom.elements[id]);
    },

    vcl_dom_set_selectable__deps: ['$VclDom'],
    vcl_dom_set_selectable: function (id, selectable) {
        var element = VclDom.elements[id];
        element.classList.toggle('vcl-selectable', !!selectable);
        if (selectable && !element.vclSelects) {
            element.vclSelects = true;
            // A double click selects the whole value, signs and separators included.
            element.addEventListener('dblclick', function (event) {
                event.preventDefault();
                getSelection().selectAllChildren(element);
            });
        }
    },

    // Measured on a canvas: no layout of the page is forced.
    vcl_dom_measure__deps: ['$VclDom'],
    vcl_dom_measure: function (font, text, width, height) {
        if (!VclDom.measurer)
            VclDom.measurer = document.createElement('canvas').getContext('2d');
        var context = VclDom.measurer;
        context.font = VclDom.text(font);
        var value = VclDom.text(text);
        var metrics = context.measureText(value.length ? value : ' ');
        HEAP32[width >> 2] = value.length ? Math.ceil(metrics.width) : 0;
        HEAP32[height >> 2] = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
    },

    vcl_dom_set_tab_order__deps: ['$VclDom'],
    // The elements' order is the Tab order, the browser's and a screen
    // reader's: the chain's controls follow the rest in its order.
    vcl_dom_set_tab_order: function (form, ids, count) {
        var chain = [];
        for (var i = 0; i < count; ++i)
            chain.push(VclDom.elements[HEAP32[(ids >> 2) + i]]);
        VclDom.elements[form].vclChain = chain;
        var parent = chain.length ? chain[0].parentNode : null;
        var tail = parent ? Array.prototype.slice.call(parent.children, -chain.length) : [];
        if (chain.some(function (element, index) { return tail[index] !== element; })) {
            var focused = document.activeElement;
            chain.forEach(function (element) {
                if (element.parentNode)
                    element.parentNode.appendChild(element);
            });
            if (focused && focused !== document.activeElement)
                focused.focus();
        }
    },

    vcl_dom_set_extent__deps: ['$VclDom'],
    vcl_dom_set_extent: function (form, width, height) {
        var extent = VclDom.elements[form].vclClient;
        extent.style.width = width + 'px';
        extent.style.height = height + 'px';
    },

    vcl_dom_set_icon__deps: ['$VclDom'],
    // Encoding the PNG takes longer than drawing a frame: it waits until the
    // browser is idle, so that the window is not shown later for it.
    vcl_dom_set_icon: function (rgba, width, height) {
        var pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
        var set = function () {
            var canvas = document.createElement('canvas');
            canvas.width = width;
            canvas.height = height;
            canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
            var link = document.querySelector('link[rel="icon"]') || document.createElement('link');
            link.rel = 'icon';
            link.href = canvas.toDataURL('image/png');
            document.head.appendChild(link);
        };
        if (window.requestIdleCallback)
            requestIdleCallback(set, {timeout: 200});
        else
            setTimeout(set, 50);
    },

    vcl_dom_client_width__deps: ['$VclDom'],
    vcl_dom_client_width: function (form) {
        return VclDom.elements[form].vclClient.parentNode.clientWidth;
    },

    vcl_dom_client_height__deps: ['$VclDom'],
    vcl_dom_client_height: function (form) {
        return VclDom.elements[form].vclClient.parentNode.clientHeight;
    },

    vcl_dom_hide__deps: ['$VclDom'],
    vcl_dom_hide: function (id) {
        VclDom.elements[id].hidden = true;
    },

    vcl_dom_invalidate__deps: ['$VclDom'],
    vcl_dom_invalidate: function (id) {
        VclDom.schedulePaint(VclDom.elements[id]);
    },

    // The pixels, RGBA, stretched smoothly into the rectangle of design pixels.
    vcl_dom_draw__deps: ['$VclDom'],
    vcl_dom_draw: function (id, rgba, width, height, left, top, boxWidth, boxHeight) {
        var canvas = VclDom.elements[id];
        var source = document.createElement('canvas');
        source.width = width;
        source.height = height;
        var pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
        source.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
        var context = canvas.getContext('2d');
        var ratio = canvas.width / (canvas.vclWidth || 1);
        context.imageSmoothingEnabled = true;
        context.imageSmoothingQuality = 'high';
        context.drawImage(source, left * ratio, top * ratio, boxWidth * ratio, boxHeight * ratio);
        canvas.style.background = ''; // the preview, now covered
        canvas.vclSource = source; // the decoded pixels, for the tests to read
        canvas.dataset.drawn = String((canvas.dataset.drawn | 0) + 1);
        // At the next frame's start this one, the first with the picture, is done.
        if (canvas.dataset.drawn === '1')
            requestAnimationFrame(function () { performance.mark('picture-drawn'); });
    },

    // The picture's file, for the browser to show until the first paint.
    vcl_dom_set_preview__deps: ['$VclDom'],
    vcl_dom_set_preview: function (id, type, bytes, size, stretched) {
        var element = VclDom.elements[id];
        if (VclDom.adopted(element) && element.style.backgroundImage)
            return; // the first frame's, from the same picture
        var binary = '';
        for (var at = 0; at < size; at += 0x8000)
            binary += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + at, bytes + Math.min(size, at + 0x8000)));
        element.style.background = size ? 'url("data:' + VclDom.text(type) + ';base64,' + btoa(binary) + '") 0 0 / ' +
                                      (stretched ? '100% 100%' : 'auto') + ' no-repeat' : '';
    },

    vcl_dom_announce__deps: ['$VclDom'],
    vcl_dom_announce: function (id) {
        VclDom.announce(VclDom.elements[id]);
    },

    // The error box: modal, titled, with OK; the C++ side hears when it is closed.
    vcl_dom_show_error__deps: ['$VclDom'],
    vcl_dom_show_error: function (title, message) {
        var box = document.createElement('dialog');
        box.className = 'vcl-error';
        var heading = document.createElement('div');
        heading.className = 'vcl-title';
        heading.id = 'vcl-error-title';
        heading.textContent = VclDom.text(title);
        var text = document.createElement('p');
        text.className = 'vcl-message';
        text.id = 'vcl-error-message';
        text.textContent = VclDom.text(message);
        var ok = document.createElement('button');
        ok.type = 'button';
        ok.className = 'vcl-button';
        ok.textContent = 'OK';
        box.setAttribute('aria-labelledby', heading.id);
        box.setAttribute('aria-describedby', text.id);
        box.setAttribute('role', 'alertdialog');
        box.appendChild(heading);
        box.appendChild(text);
        box.appendChild(ok);
        ok.addEventListener('click', function () { box.close(); });
        box.addEventListener('close', function () {
            box.remove();
            VclDom.event(0, VclDom.ERROR_CLOSED);
        });
        document.body.appendChild(box);
        box.showModal();
        ok.focus();
    },

    // The program has ended: its window goes, and the page says so, to a
    // screen reader too, by the focus on the notice and in the tab's title.
    vcl_dom_ended: function () {
        document.querySelectorAll('.vcl-form').forEach(function (form) { form.remove(); });
        var region = document.getElementById('vcl-live');
        if (region)
            region.textContent = '';
        var notice = document.getElementById('vcl-ended');
        if (notice) {
            notice.hidden = false;
            var heading = notice.querySelector('[tabindex]');
            document.title = heading.textContent + ' ' + document.title;
            heading.focus();
        }
        document.documentElement.dataset.exitCode = '0';
    },

    // The page as a screen: its client area as it is, with the scroll bars
    // of a window already in it (the first frame's, which its style sheet
    // centres in the same area), or in a phone's zoomed-out page the area
    // it was laid out for.
    vcl_dom_viewport_width__deps: ['$VclDom'],
    vcl_dom_viewport_width: function () {
        return VclDom.viewportWidth();
    },

    vcl_dom_viewport_height__deps: ['$VclDom'],
    vcl_dom_viewport_height: function () {
        return VclDom.viewportHeight();
    },

    vcl_dom_color_depth: function () {
        return (window.screen && screen.colorDepth) || 24;
    },

    vcl_dom_decimal_separator__deps: ['$VclDom'],
    vcl_dom_decimal_separator: function (buffer, size) {
        return VclDom.give(VclDom.separator(), buffer, size);
    },

    // The program's name as its page gives it: the first word of the page's
    // generator ("branching 1.0.250"); "" for a page that names none.
    vcl_dom_program_name__deps: ['$VclDom'],
    vcl_dom_program_name: function (buffer, size) {
        var generator = document.querySelector('meta[name="generator"]');
        var name = generator ? generator.getAttribute('content').split(' ')[0] : '';
        return VclDom.give(name, buffer, size);
    },

    vcl_dom_log__deps: ['$VclDom'],
    vcl_dom_log: function (line) {
        console.error(VclDom.text(line));
    },
});
