// Starts the program once the page's first frame is on the screen: its
// WebAssembly, deflated and in base64, and its script, both held as text
// that the parser hands over without compiling it, would else keep the
// window from being shown before they have run.
(function () {
    // A copy that the browser saved once the program had started holds the
    // window as it was, but not the program, which was taken out of the page
    // as it started: the style sheet shows the notice in its place.
    if (!document.getElementById('vcl-program'))
        return;

    // Where the program cannot run, the page says why: a browser of before
    // WebAssembly (none has globalThis) has none; a later one without it, or
    // one that will not compile the empty module, has it switched off; one
    // that refuses the smallest module with a try block is too old.
    var empty = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]);
    var withExceptions = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
                                         10, 7, 1, 5, 0, 6, 64, 11, 11]);
    var compiles = function () {
        try {
            return new WebAssembly.Module(empty) instanceof WebAssembly.Module;
        } catch (error) { // a policy's: the module itself is valid
            return false;
        }
    };
    var why = typeof WebAssembly !== 'object' ? (typeof globalThis === 'object' ? 'vcl-wasm-off' : 'vcl-no-wasm')
            : !compiles() ? 'vcl-wasm-off'
            : !WebAssembly.validate(withExceptions) ? 'vcl-unsupported' : '';
    if (why) {
        document.getElementById(why).hidden = false;
        return;
    }

    var decoded = function (text) {
        if (Uint8Array.fromBase64)
            return Uint8Array.fromBase64(text);
        var binary = atob(text);
        var bytes = new Uint8Array(binary.length);
        for (var i = 0; i < binary.length; ++i)
            bytes[i] = binary.charCodeAt(i);
        return bytes;
    };

    // A zlib stream inflated, for a browser without DecompressionStream
    // (Firefox before 113, Safari before 16.4): RFC 1950 and 1951, read a bit
    // at a time, which is slow but only has the one stream to read.
    var inflate = function (input, size) {
        var out = new Uint8Array(size);
        var length = 0;
        var at = 16; // in bits, past the zlib header
        var bits = function (count) {
            var value = 0;
            for (var i = 0; i < count; ++i, ++at)
                value |= (input[at >> 3] >> (at & 7) & 1) << i;
            return value;
        };
        var code = function (lengths) { // canonical Huffman: how many codes of each length, and the symbols in order
            var count = new Uint16Array(16);
            var offset = new Uint16Array(16);
            var symbols = new Uint16Array(lengths.length);
            var i;
            for (i = 0; i < lengths.length; ++i)
                ++count[lengths[i]];
            count[0] = 0;
            for (i = 1; i < 16; ++i)
                offset[i] = offset[i - 1] + count[i - 1];
            for (i = 0; i < lengths.length; ++i)
                if (lengths[i])
                    symbols[offset[lengths[i]]++] = i;
            return {count: count, symbols: symbols};
        };
        var symbol = function (table) {
            for (var bitsSoFar = 0, first = 0, index = 0, length = 1; length < 16; ++length) {
                bitsSoFar |= bits(1);
                var count = table.count[length];
                if (bitsSoFar - count < first)
                    return table.symbols[index + bitsSoFar - first];
                index += count;
                first = (first + count) << 1;
                bitsSoFar <<= 1;
            }
            throw new Error('the program\'s WebAssembly is damaged');
        };
        var lengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115,
                          131, 163, 195, 227, 258];
        var lengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
        var distanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
                            2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
        var distanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12,
                             13, 13];
        var order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
        for (var last = 0; !last;) {
            last = bits(1);
            var type = bits(2);
            if (type === 0) { // stored
                at = (at + 7) & ~7;
                var stored = input[at >> 3] | input[(at >> 3) + 1] << 8;
                at += 32;
                out.set(input.subarray(at >> 3, (at >> 3) + stored), length);
                length += stored;
                at += stored * 8;
                continue;
            }
            var lengths;
            var literals;
            var distances;
            if (type === 1) { // the fixed codes
                lengths = [];
                for (var fixed = 0; fixed < 288; ++fixed)
                    lengths.push(fixed < 144 ? 8 : fixed < 256 ? 9 : fixed < 280 ? 7 : 8);
                literals = code(lengths);
                distances = code([5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5]);
            } else { // codes of the block's own
                var literalCount = bits(5) + 257;
                var distanceCount = bits(5) + 1;
                var lengthCodes = new Array(19).fill(0);
                for (var given = bits(4) + 4, n = 0; n < given; ++n)
                    lengthCodes[order[n]] = bits(3);
                var lengthCode = code(lengthCodes);
                lengths = [];
                while (lengths.length < literalCount + distanceCount) {
                    var next = symbol(lengthCode);
                    if (next < 16) {
                        lengths.push(next);
                    } else {
                        var repeated = next === 16 ? lengths[lengths.length - 1] : 0;
                        var times = next === 16 ? 3 + bits(2) : next === 17 ? 3 + bits(3) : 11 + bits(7);
                        while (times--)
                            lengths.push(repeated);
                    }
                }
                literals = code(lengths.slice(0, literalCount));
                distances = code(lengths.slice(literalCount));
            }
            for (;;) {
                var literal = symbol(literals);
                if (literal < 256) {
                    out[length++] = literal;
                } else if (literal === 256) {
                    break;
                } else {
                    var run = lengthBase[literal - 257] + bits(lengthExtra[literal - 257]);
                    var distance = symbol(distances);
                    var from = length - distanceBase[distance] - bits(distanceExtra[distance]);
                    while (run--)
                        out[length++] = out[from++];
                }
            }
        }
        return out;
    };

    var inflated = function (bytes, size, done) {
        try {
            var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
            new Response(stream).arrayBuffer().then(function (buffer) { done(new Uint8Array(buffer)); });
        } catch (error) { // no DecompressionStream, or none for zlib's format
            done(inflate(bytes, size));
        }
    };

    var started = false;
    var start = function () {
        if (started)
            return;
        started = true;
        customElements.define('vcl-alive', class extends HTMLElement {});
        document.documentElement.dataset.started = '';
        var program = document.getElementById('vcl-program');
        inflated(decoded(program.textContent), Number(program.dataset.size), function (bytes) {
            program.remove();
            window.Module = {wasmBinary: bytes};
            var held = document.getElementById('vcl-script');
            var script = document.createElement('script');
            script.text = held.textContent;
            held.remove();
            document.body.appendChild(script);
            script.type = 'text/plain'; // run: a saved copy would run it again, without its module
        });
    };
    // The first frame is presented by the time the second begins.
    requestAnimationFrame(function () {
        requestAnimationFrame(function () { setTimeout(start, 0); });
    });
    // A page behind others is given no frames: it starts all the same.
    setTimeout(start, 200);
})();
