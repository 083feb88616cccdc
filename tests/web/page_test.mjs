// The page in a headless browser, driven by the keyboard and the mouse as a
// person would: the window built from its description, focus and Tab order,
// the keys and pastes every backend handles alike (Conformance.h, as JSON),
// presses, the error box, the picture, what a screen reader is told, and the
// end of the program.
//   BROWSER=chromium|firefox PAGE=branching.html CONFORMANCE=conformance.json
//   FORMULA_PPM=formula.ppm node --test page_test.mjs
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {launch, pasteInto, problemsOf} from './browser.mjs';
import {pathToFileURL} from 'node:url';

const browserName = process.env.BROWSER;
const conformance = JSON.parse(readFileSync(process.env.CONFORMANCE, 'utf8'));
const url = pathToFileURL(process.env.PAGE).href;

// The controls by what a screen reader calls them.
const controls = {
    Edit3: 'input[aria-label="f (φ)"]',
    Edit1: 'input[aria-label="Q (θ)"]',
    Button1: '.vcl-client button:nth-of-type(1)',
    Button2: '.vcl-client button:nth-of-type(2)',
    Label6: 'span[aria-description="Ответ: rez"]',
    Label8: 'span[aria-description="Номер ветви"]',
    Image1: 'canvas.vcl-image',
};

let browser;
before(async () => { browser = await launch(browserName, 'ru-RU'); });
after(async () => { await browser.close(); });

async function open(viewport = {width: 800, height: 500, deviceScaleFactor: 1}) {
    const page = await browser.newPage();
    const problems = problemsOf(page);
    await page.setViewport(viewport);
    await page.goto(url);
    await page.waitForSelector(controls.Image1 + '[data-drawn]');
    page.problemsSoFar = problems;
    return page;
}

const text = (page, name) => page.$eval(controls[name], (element) =>
    element.tagName === 'INPUT' ? element.value : element.textContent);
const focused = (page) => page.evaluate(() => {
    const element = document.activeElement;
    return element.getAttribute('aria-label') || element.textContent;
});
const nameOf = {Edit3: 'f (φ)', Edit1: 'Q (θ)', Button1: 'Вычислить', Button2: 'Выход'};

async function type(page, name, value) {
    await page.click(controls[name], {count: 3});
    await page.$eval(controls[name], (input) => input.select());
    if (value === '')
        await page.keyboard.press('Delete');
    else
        await page.keyboard.type(value);
}

// The box, once shown: its title and text; closed by its OK button.
async function errorBox(page) {
    await page.waitForSelector('dialog.vcl-error[open]');
    return page.$eval('dialog.vcl-error', (box) => ({
        modal: box.matches(':modal'),
        title: box.querySelector('.vcl-title').textContent,
        text: box.querySelector('.vcl-message').textContent.replace(/[\u2068\u2069]/g, ''),
    }));
}

async function closeErrorBox(page) {
    await page.click('dialog.vcl-error button');
    await page.waitForFunction(() => !document.querySelector('dialog.vcl-error'));
}

// WebKit's MiniBrowser has the screen's density only.
const densities = browserName === 'webkit' ? [1] : [1, 2];

test('the window as its description builds it, at zoom 1 and 2', async () => {
    for (const deviceScaleFactor of densities) {
        const page = await open({width: 800, height: 500, deviceScaleFactor});
        const caption = 'ЛР№ 2. Пример 2.1. Ветвления.';
        assert.equal(await page.title(), caption);
        assert.equal(await page.$eval('.vcl-caption', (element) => element.textContent), caption);
        assert.equal(await text(page, 'Edit3'), '1,3');
        assert.equal(await text(page, 'Edit1'), '1');
        assert.equal(await text(page, 'Label6'), '...');
        assert.equal(await text(page, 'Button1'), 'Вычислить');
        assert.equal(await text(page, 'Button2'), 'Выход');
        const boxes = await page.evaluate((selectors) => {
            const client = document.querySelector('.vcl-extent').getBoundingClientRect();
            const box = (selector) => {
                const r = document.querySelector(selector).getBoundingClientRect();
                return [r.left - client.left, r.top - client.top, r.width, r.height];
            };
            const form = document.querySelector('.vcl-form').getBoundingClientRect();
            return {
                Edit3: box(selectors.Edit3), Edit1: box(selectors.Edit1), Button1: box(selectors.Button1),
                Button2: box(selectors.Button2), Image1: box(selectors.Image1),
                form: [form.left, form.top, form.width, form.height],
                viewport: [innerWidth, innerHeight],
                labels: [...document.querySelectorAll('.vcl-label')].map((label) => {
                    const r = label.getBoundingClientRect();
                    return [label.textContent, r.width, label.scrollWidth, r.height, label.scrollHeight];
                }),
                canvas: [document.querySelector(selectors.Image1).width, document.querySelector(selectors.Image1).height],
            };
        }, controls);
        assert.deepEqual(boxes.Edit3, [43, 12, 86, 28]);
        assert.deepEqual(boxes.Edit1, [43, 44, 86, 28]);
        assert.deepEqual(boxes.Button1, [108, 168, 75, 25]);
        assert.deepEqual(boxes.Button2, [220, 168, 75, 25]);
        assert.deepEqual(boxes.Image1, [144, 8, 257, 81]);
        // The frame, centred in the viewport.
        assert.deepEqual(boxes.form.slice(2), [421, 251]);
        assert.ok(Math.abs(boxes.form[0] - (boxes.viewport[0] - 421) / 2) <= 1, `${boxes.form}`);
        assert.ok(Math.abs(boxes.form[1] - (boxes.viewport[1] - 251) / 2) <= 1, `${boxes.form}`);
        // Every label shows its whole text.
        for (const [caption_, width, scrollWidth, height, scrollHeight] of boxes.labels)
            assert.ok(scrollWidth <= Math.ceil(width) && scrollHeight <= Math.ceil(height), caption_);
        // The description's icon, as the page's favicon, once the browser is idle.
        await page.waitForFunction(() => document.querySelector('link[rel="icon"]')?.href.startsWith('data:image/png;base64,'),
                                   {timeout: 5000});
        // The picture's backing store has the screen's device pixels.
        assert.deepEqual(boxes.canvas, [257 * deviceScaleFactor, 81 * deviceScaleFactor]);
        assert.deepEqual(await page.problemsSoFar(), []);
        await page.close();
    }
});

test('the fonts are the Qt build\'s, with Cyrillic', async () => {
    const page = await open();
    const fonts = await page.evaluate((selectors) => ({
        edit: getComputedStyle(document.querySelector(selectors.Edit3)).font,
        button: getComputedStyle(document.querySelector(selectors.Button1)).font,
        cyrillic: document.fonts.check('bold 16px "Liberation Sans"', 'Ж'),
    }), controls);
    assert.match(fonts.edit, /^(normal )*(bold|700) .*16px "Liberation Sans"/);
    assert.match(fonts.button, /11px "Liberation Sans"/);
    assert.doesNotMatch(fonts.button, /bold|700/);
    assert.ok(fonts.cyrillic);
    await page.close();
});

test('zooming in draws the picture again, crisp', {skip: densities.length < 2}, async () => {
    const page = await open();
    const drawn = await page.$eval(controls.Image1, (canvas) => Number(canvas.dataset.drawn));
    // What a zoom to 200 % does: half the CSS pixels, each of two device pixels.
    await page.setViewport({width: 500, height: 300, deviceScaleFactor: 2});
    await page.waitForFunction((selector, before) => {
        const canvas = document.querySelector(selector);
        return canvas.width === 514 && Number(canvas.dataset.drawn) > before;
    }, {}, controls.Image1, drawn);
    await page.close();
});

test('the focus starts in φ with its text selected; Tab and Shift+Tab go round', async () => {
    const page = await open();
    const selected = () => page.evaluate(() => {
        const element = document.activeElement;
        return element.tagName !== 'INPUT' || (element.selectionStart === 0 && element.selectionEnd === element.value.length);
    });
    const order = conformance.tabOrder;
    for (const [index, name] of order.entries()) {
        if (index > 0)
            await page.keyboard.press('Tab');
        assert.equal(await focused(page), nameOf[name]);
        assert.ok(await selected(), name);
    }
    for (const name of [...order].reverse().slice(1)) {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.equal(await focused(page), nameOf[name]);
        assert.ok(await selected(), name);
    }
    await page.close();
});

// Keys by their names in each driver: CDP's for Chromium; WebDriver BiDi's
// for Firefox, where the keypad's keys are code points of the WebDriver table.
const keyNames = browserName !== 'chromium'
    ? {'Return': '\uE006', 'keypad Enter': '\uE007', 'Space': ' ', 'Escape': 'Escape', Digit1: '1',
       KeypadDecimal: '\uE028', Digit5: '5', Point: '.', Comma: ','}
    : {'Return': 'Enter', 'keypad Enter': 'NumpadEnter', 'Space': 'Space', 'Escape': 'Escape', Digit1: 'Digit1',
       KeypadDecimal: 'NumpadDecimal', Digit5: 'Digit5', Point: 'Period', Comma: 'Comma'};
for (const press of conformance.keys) {
    test(`${press.key} on ${press.control}: ${press.effect}`, async () => {
        const page = await open();
        await page.focus(controls[press.control]);
        await page.keyboard.press(keyNames[press.key]);
        await new Promise((resolve) => setTimeout(resolve, 50));
        const computed = press.effect === 'computes';
        assert.equal(await page.evaluate(() => document.documentElement.dataset.exitCode ?? null),
                     press.effect === 'closes' ? '0' : null);
        if (press.effect !== 'closes') {
            assert.equal(await text(page, 'Label8'), computed ? conformance.computedBranch : '...');
            assert.equal(await text(page, 'Label6'), computed ? conformance.computedRez : '...');
        }
        await page.close();
    });
}

test('the keypad\'s decimal key types the user\'s separator', async () => {
    const page = await open();
    await type(page, 'Edit3', '');
    let expected = '';
    for (const typed of conformance.typing) {
        await page.keyboard.press(keyNames[typed.key]);
        expected += typed.text ?? ',';
    }
    assert.equal(await text(page, 'Edit3'), expected);
    await page.close();
});

async function paste(page, row) {
    await page.$eval(controls.Edit3, (input, before, cursor) => {
        input.focus();
        input.value = before;
        input.setSelectionRange(cursor, cursor);
    }, row.before, row.cursor);
    await pasteInto(page, browserName, controls.Edit3, row.pasted);
    return text(page, 'Edit3');
}

for (const row of conformance.pastes) {
    test(`a paste: ${row.name}`, async () => {
        const page = await open();
        assert.equal(await paste(page, row), row.after);
        await page.close();
    });
}

test('a paste of no text keeps the selection, text and all', async () => {
    const page = await open();
    await page.$eval(controls.Edit3, (input) => {
        input.focus();
        input.value = '1,3';
        input.select();
    });
    await pasteInto(page, browserName, controls.Edit3, '');
    assert.equal(await text(page, 'Edit3'), '1,3');
    await page.close();
});

// More than the program's heap (2 GiB) has room for at 9 bytes a character.
// A paste the heap could not hold was written over the heap's start (where
// a failed malloc points) or emptied the field. Made in the page: a text of
// 240 million characters is too long to send it.
test('a paste too long for the program\'s memory is refused with the box, the field kept',
     {skip: browserName !== 'chromium'}, async () => {
    const page = await open();
    const refused = await page.$eval(controls.Edit3, (input) => {
        input.focus();
        input.select();
        const data = new DataTransfer();
        data.setData('text/plain', '1'.repeat(240e6));
        input.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        return document.querySelector('dialog.vcl-error[open] .vcl-message')?.textContent ?? null;
    });
    assert.equal(refused, 'Текст не вставлен: для такого длинного текста не хватает памяти.');
    assert.equal(await text(page, 'Edit3'), '1,3');
    await page.click('dialog.vcl-error .vcl-button');
    await page.click(controls.Button1);
    assert.equal(await text(page, 'Label6'), '2,9739');
    await page.close();
});

test('presses by the keyboard and the mouse', async () => {
    const page = await open();
    const rows = [
        ['1,3', '1', '1', '2,9739'],
        ['6', '1', '2', '4,2341'],
        ['7,5', '1', '2', '4,6959'],
        ['5', '1', '0', 'Нет значения!'],
        ['0,3', '0,06', '2', '-17,8148'],
        [' 8 ', ' 1 ', '0', 'Нет значения!'],
        ['-6', '-1', '2', '4,3175'],
    ];
    for (const [index, [phi, theta, branch, rez]] of rows.entries()) {
        await type(page, 'Edit3', phi);
        await type(page, 'Edit1', theta);
        if (index % 2) {
            await page.click(controls.Button1);
        } else {
            await page.focus(controls.Button1);
            await page.keyboard.press(keyNames.Space);
        }
        assert.equal(await text(page, 'Label8'), branch, `${phi} / ${theta}`);
        assert.equal(await text(page, 'Label6'), rez, `${phi} / ${theta}`);
    }
    // A label grows with its text and shrinks again.
    await type(page, 'Edit3', '8');
    await page.click(controls.Button1);
    const width = await page.$eval(controls.Label6, (label) => label.getBoundingClientRect().width);
    await type(page, 'Edit3', '1,3');
    await type(page, 'Edit1', '1');
    await page.click(controls.Button1);
    assert.ok(await page.$eval(controls.Label6, (label) => label.getBoundingClientRect().width) < width);
    await page.close();
});

test('an error box: modal, titled, naming the field; the labels stay and the focus comes back', async () => {
    const rows = [
        ['abc', '1', 'Поле «f (φ)»: значение «abc» — не число.', 'Edit3'],
        ['1,3', '', 'Поле «Q (θ)» пусто: введите число.', 'Edit1'],
        ['1,3', '1.5', 'Поле «Q (θ)»: значение «1.5» — не число. Дробную часть отделите запятой: «1,5».', 'Edit1'],
    ];
    const page = await open();
    await page.click(controls.Button1);
    for (const [phi, theta, message, refused] of rows) {
        await type(page, 'Edit3', phi);
        await type(page, 'Edit1', theta);
        await page.click(controls.Button1);
        const box = await errorBox(page);
        assert.deepEqual(box, {modal: true, title: 'branching', text: message}); // the program's title, as on the desktop
        assert.equal(await text(page, 'Label8'), '1');
        assert.equal(await text(page, 'Label6'), '2,9739');
        await closeErrorBox(page);
        assert.equal(await focused(page), nameOf[refused]);
        assert.ok(await page.evaluate(() => document.activeElement.selectionStart === 0 &&
                                            document.activeElement.selectionEnd === document.activeElement.value.length));
        assert.equal(await text(page, 'Edit3'), phi); // the fields stay as typed
    }
    // The window works on.
    await type(page, 'Edit3', '6');
    await type(page, 'Edit1', '1');
    await page.click(controls.Button1);
    assert.equal(await text(page, 'Label6'), '4,2341');
    await page.close();
});

test('under an English browser the separator is a point', async () => {
    const english = await launch(browserName, 'en-US');
    try {
        const page = await english.newPage();
        await page.goto(url);
        await page.waitForSelector(controls.Image1 + '[data-drawn]');
        await page.click(controls.Button1);
        const box = await errorBox(page);
        assert.equal(box.text, 'Поле «f (φ)»: значение «1,3» — не число. Дробную часть отделите точкой: «1.3».');
        await page.click('dialog.vcl-error button');
        await type(page, 'Edit3', '6.5');
        await page.click(controls.Button1);
        assert.equal(await text(page, 'Label6'), '4.4006');
    } finally {
        await english.close();
    }
});

test('the results can be selected, a double click selecting the whole value', async () => {
    const page = await open();
    await type(page, 'Edit3', '0,3');
    await type(page, 'Edit1', '0,06');
    await page.click(controls.Button1);
    await page.click(controls.Label6, {count: 2});
    assert.equal(await page.evaluate(() => getSelection().toString()), '-17,8148');
    await page.close();
});

test('the picture is the native decode, drawn', async () => {
    const page = await open();
    const decoded = await page.$eval(controls.Image1, (canvas) => {
        const source = canvas.vclSource;
        const rgba = source.getContext('2d').getImageData(0, 0, source.width, source.height).data;
        let rgb = '';
        for (let i = 0; i < rgba.length; i += 4)
            rgb += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
        const drawn = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let dark = 0;
        for (let i = 0; i < drawn.length; i += 4)
            dark += drawn[i] < 96;
        return {width: source.width, height: source.height, rgb: btoa(rgb), dark};
    });
    const ppm = readFileSync(process.env.FORMULA_PPM);
    const header = ppm.subarray(0, 15).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    assert.deepEqual([decoded.width, decoded.height], [Number(header[1]), Number(header[2])]);
    assert.ok(Buffer.from(decoded.rgb, 'base64').equals(ppm.subarray(header[0].length)), 'the pixels differ from djpeg\'s');
    assert.ok(decoded.dark > 200, `${decoded.dark} dark pixels`);
    await page.close();
});

test('a browser that cannot decode base64 or inflate natively still starts the program', async () => {
    const lacking = {
        'Uint8Array.fromBase64': () => { delete Uint8Array.fromBase64; },
        'DecompressionStream': () => { delete window.DecompressionStream; },
        'DecompressionStream for zlib': () => {
            const native = window.DecompressionStream;
            window.DecompressionStream = function (format) {
                if (format === 'deflate')
                    throw new TypeError('unsupported');
                return new native(format);
            };
        },
    };
    for (const [what, remove] of Object.entries(lacking)) {
        const page = await browser.newPage();
        const problems = problemsOf(page);
        await page.evaluateOnNewDocument(remove);
        await page.goto(url);
        await page.waitForSelector(controls.Image1 + '[data-drawn]');
        assert.equal(await focused(page), nameOf.Edit3, what);
        await page.click(controls.Button1);
        await page.waitForFunction((selector) => document.querySelector(selector).textContent === '2,9739', {}, controls.Label6);
        assert.deepEqual(await problems(), [], what);
        await page.close();
    }
});

test('a browser without WebAssembly exceptions is told why the program cannot run', async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
    await page.goto(url);
    await page.waitForSelector('#vcl-unsupported:not([hidden])', {timeout: 10000});
    assert.match(await page.$eval('#vcl-unsupported', (notice) => notice.textContent),
                 /^Программа не может работать в этом браузере: ей нужны исключения WebAssembly/);
    // The window of the first frame stays, and does nothing.
    assert.ok(await page.$eval('.vcl-form', (form) => form.checkVisibility()));
    await page.close();
});

test('on a screen of 8 bits the picture is drawn in 236 colours, looking as in full colour', async () => {
    const pixelsOf = async (page) => page.$eval(controls.Image1, (canvas) => {
        const source = canvas.vclSource;
        const rgba = source.getContext('2d').getImageData(0, 0, source.width, source.height).data;
        return Array.from(rgba);
    });
    const full = await open();
    const fullPixels = await pixelsOf(full);
    await full.close();
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => Object.defineProperty(screen, 'colorDepth', {get: () => 8}));
    await page.goto(url);
    await page.waitForSelector(controls.Image1 + '[data-drawn]');
    const indexed = await pixelsOf(page);
    await page.close();
    const colours = new Set();
    let difference = 0;
    for (let i = 0; i < indexed.length; i += 4) {
        colours.add((indexed[i] << 16) | (indexed[i + 1] << 8) | indexed[i + 2]);
        for (let c = 0; c < 3; ++c)
            difference += Math.abs(indexed[i + c] - fullPixels[i + c]);
    }
    assert.ok(colours.size <= 236, `${colours.size} colours`);
    assert.ok(difference / (indexed.length / 4 * 3) < 6, `mean difference ${difference / (indexed.length / 4 * 3)}`);
});

test('a screen reader hears names, the picture\'s formula and each new result', async () => {
    const page = await open();
    const named = await page.evaluate((selectors) => ({
        phi: document.querySelector(selectors.Edit3).getAttribute('aria-label'),
        image: [document.querySelector(selectors.Image1).getAttribute('role'),
                document.querySelector(selectors.Image1).getAttribute('aria-label')],
        live: [document.getElementById('vcl-live').getAttribute('aria-live')],
    }), controls);
    assert.equal(named.phi, 'f (φ)');
    assert.equal(named.image[0], 'img');
    assert.match(named.image[1], /^Формула: rez = ln\(\|2φ − 3e²θ\|\)/);
    assert.deepEqual(named.live, ['polite']);
    if (browserName === 'chromium') {
        const tree = await page.accessibility.snapshot();
        const flat = [];
        const walk = (node) => { flat.push(node); (node.children || []).forEach(walk); };
        walk(tree);
        assert.ok(flat.some((node) => node.role === 'textbox' && node.name === 'f (φ)'), 'φ\'s field');
        assert.ok(flat.some((node) => node.role === 'textbox' && node.name === 'Q (θ)'), 'θ\'s field');
        assert.ok(flat.some((node) => node.role === 'button' && node.name === 'Вычислить'));
        assert.ok(flat.some((node) => node.role === 'image' && node.name.startsWith('Формула')));
    }
    await page.focus(controls.Button1);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('vcl-live').textContent !== '');
    assert.equal(await page.$eval('#vcl-live', (region) => region.textContent), 'Номер ветви 1, Ответ: rez 2,9739');
    assert.equal(await focused(page), 'Вычислить'); // the focus stays
    await page.close();
});

test('the window scrolls when it is made smaller than its controls', async () => {
    const page = await open();
    const scrolls = () => page.$eval('.vcl-client', (client) => [client.scrollWidth > client.clientWidth,
                                                                  client.scrollHeight > client.clientHeight]);
    assert.deepEqual(await scrolls(), [false, false]);
    await page.$eval('.vcl-form', (form) => { form.style.width = '300px'; form.style.height = '150px'; });
    assert.deepEqual(await scrolls(), [true, true]);
    await page.close();
});

for (const [how, act] of [
    ['«Выход»', (page) => page.click(controls.Button2)],
    ['the close box', (page) => page.click('.vcl-close')],
]) {
    test(`${how} ends the program, with 0, and the page offers to start it again`, async () => {
        const page = await open();
        await act(page);
        await page.waitForFunction(() => document.documentElement.dataset.exitCode === '0');
        assert.equal(await page.$('.vcl-form'), null);
        assert.equal(await page.$eval('#vcl-ended', (notice) => notice.hidden), false);
        assert.deepEqual(await page.problemsSoFar(), []);
        await page.close();
    });
}
