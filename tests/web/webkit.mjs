// WebKit, Safari's engine, as WebKitGTK's MiniBrowser driven by
// WebKitWebDriver (W3C WebDriver over HTTP), in a private Xvfb: as much of
// puppeteer's Browser and Page as the page's tests use, so that the same
// tests run in it. Each page is a session of its own, a browser of its own.
// What WebDriver has no word for is done by a server of the page's files on
// the loopback, which puts a script of the test's at the top of each page
// (evaluateOnNewDocument) and one that keeps its errors.
import {execFileSync, spawn} from 'node:child_process';
import {createServer} from 'node:http';
import {existsSync, readdirSync} from 'node:fs';
import {readFile} from 'node:fs/promises';
import {fileURLToPath} from 'node:url';

// In the machine's own library folder (Debian's libwebkit2gtk-4.1-0).
const miniBrowser = readdirSync('/usr/lib').map((folder) => `/usr/lib/${folder}/webkit2gtk-4.1/MiniBrowser`)
    .find((file) => existsSync(file));

// The page's errors and console errors, kept in the page for problems().
const keeper = `(function () {
    var kept = window.vclProblems = [];
    addEventListener('error', function (event) { kept.push(event.message); });
    addEventListener('unhandledrejection', function (event) { kept.push(String(event.reason)); });
    var error = console.error;
    console.error = function () { kept.push(Array.prototype.join.call(arguments, ' ')); error.apply(console, arguments); };
})();`;

function started(child, pattern, what) {
    return new Promise((resolve, reject) => {
        let seen = '';
        const look = (chunk) => {
            seen += chunk;
            const match = pattern.exec(seen);
            if (match)
                resolve(match);
        };
        child.stdout.on('data', look);
        child.on('exit', (code) => reject(new Error(`${what} ended (${code}): ${seen}`)));
    });
}

const freePort = () => new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
        const {port} = server.address();
        server.close(() => resolve(port));
    });
});

// Serves / as the file system, each HTML page with the keeper and the
// scripts of the session named by the query's vcl-session.
function fileServer(scriptsOf) {
    const server = createServer(async (request, response) => {
        const address = new URL(request.url, 'http://localhost');
        try {
            if (address.pathname === '/vcl-frame') {
                // A page in a frame of the size asked for: MiniBrowser's window is no narrower than its toolbar.
                const [src, width, height] = ['src', 'width', 'height'].map((name) => address.searchParams.get(name));
                response.writeHead(200, {'content-type': 'text/html; charset=utf-8'});
                response.end(`<!DOCTYPE html><body style="margin:0"><iframe src="${src.replace(/"/g, '&quot;')}" ` +
                             `style="border:0;display:block;width:${+width}px;height:${+height}px"></iframe>`);
                return;
            }
            let body = await readFile(decodeURIComponent(address.pathname));
            const type = address.pathname.endsWith('.html') ? 'text/html; charset=utf-8'
                : address.pathname.endsWith('.js') ? 'text/javascript' : 'application/octet-stream';
            if (type.startsWith('text/html')) {
                const scripts = [keeper, ...scriptsOf(address.searchParams.get('vcl-session'))];
                const prelude = scripts.map((script) => `<script>${script}</script>`).join('');
                body = body.toString('utf8').replace(/<head>/i, (head) => head + prelude);
            }
            response.writeHead(200, {'content-type': type});
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// WebDriver's key values (its table of code points) for puppeteer's names.
const keys = {Tab: '\uE004', Enter: '\uE006', NumpadEnter: '\uE007', Shift: '\uE008', Control: '\uE009',
              Escape: '\uE00C', Space: ' ', Delete: '\uE017', Backspace: '\uE003', NumpadDecimal: '\uE028',
              Digit1: '1', Digit5: '5', ArrowLeft: '\uE012', ArrowRight: '\uE014', Home: '\uE011', End: '\uE010'};
const key = (name) => keys[name] ?? name;

class Page {
    constructor(browser, driver, port, session, name) {
        this.browser = browser;
        this.driver = driver;
        this.port = port;
        this.session = session;
        this.name = name;
        this.scripts = [];
        this.keyboard = {
            down: (name) => this.keyActions([{type: 'keyDown', value: key(name)}]),
            up: (name) => this.keyActions([{type: 'keyUp', value: key(name)}]),
            press: (name) => this.keyActions([{type: 'keyDown', value: key(name)}, {type: 'keyUp', value: key(name)}]),
            type: (text) => this.keyActions([...text].flatMap((c) => [{type: 'keyDown', value: c}, {type: 'keyUp', value: c}])),
        };
    }

    call(method, where, body) {
        return call(this.port, method, `/session/${this.session}${where}`, body);
    }

    keyActions(actions) {
        return this.call('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
    }

    // A function of the test's run in the page, with JSON's values in and out.
    async evaluate(fn, ...args) {
        const script = `var args = Array.prototype.slice.call(arguments, 0, -1), done = arguments[arguments.length - 1];
            new Promise(function (resolve) { resolve((${fn}).apply(null, args)); }).then(
                function (value) { done({value: value === undefined ? null : value}); },
                function (error) { done({error: String(error && error.stack || error)}); });`;
        for (let tries = 0; ; ++tries) {
            try {
                const answer = await this.call('POST', '/execute/async', {script, args});
                if (answer.error)
                    throw new Error(answer.error);
                return answer.value;
            } catch (error) {
                // The document went while the script ran: a reload (as «Запустить
                // снова» makes), or a frame's first document replaced by its
                // page. The script runs again in the one that follows, the
                // driver taken into the frame again where there is one.
                if (tries > 50 || !/no such (window|frame)|unload event/.test(error.message))
                    throw error;
                if (this.inFrame)
                    await this.intoFrame();
                else
                    await new Promise((resolve) => setTimeout(resolve, 20));
            }
        }
    }

    // Into the page's frame, once the frame has a document to go into.
    async intoFrame() {
        for (let tries = 0; ; ++tries) {
            try {
                await this.call('POST', '/frame', {id: null});
                await this.call('POST', '/frame', {id: 0});
                return;
            } catch (error) {
                if (tries > 100)
                    throw error;
                await new Promise((resolve) => setTimeout(resolve, 20));
            }
        }
    }

    $eval(selector, fn, ...args) {
        return this.evaluate(`function (selector, ...args) {
            var element = document.querySelector(selector);
            if (!element)
                throw new Error('no element matches ' + selector);
            return (${fn})(element, ...args);
        }`, selector, ...args);
    }

    $$eval(selector, fn, ...args) {
        return this.evaluate(`function (selector, ...args) {
            return (${fn})(Array.from(document.querySelectorAll(selector)), ...args);
        }`, selector, ...args);
    }

    async $(selector) {
        return (await this.evaluate((selector) => document.querySelector(selector) !== null, selector)) ? {selector} : null;
    }

    async waitForFunction(fn, {timeout = 30000} = {}, ...args) {
        const until = Date.now() + timeout;
        for (;;) {
            const value = await this.evaluate(fn, ...args);
            if (value)
                return value;
            if (Date.now() > until)
                throw new Error(`Waiting failed: ${timeout}ms exceeded`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }

    waitForSelector(selector, {timeout = 30000} = {}) {
        return this.waitForFunction((selector) => document.querySelector(selector) !== null, {timeout}, selector);
    }

    evaluateOnNewDocument(fn, ...args) {
        this.scripts.push(`(${fn}).apply(null, ${JSON.stringify(args)});`);
    }

    async goto(url) {
        // The document before is marked, so that a new one at the same address is told from it.
        await this.evaluate(() => { window.vclLeft = true; }).catch(() => {});
        const server = `http://127.0.0.1:${this.browser.server.address().port}`;
        let address = url;
        if (url.startsWith('file:'))
            address = `${server}${encodeURI(fileURLToPath(url))}?vcl-session=${this.name}`;
        if (this.frame) {
            const {width, height} = this.frame;
            const wrapper = `${server}/vcl-frame?` + new URLSearchParams({src: address, width, height});
            await this.call('POST', '/url', {url: wrapper});
            await this.loaded(wrapper, () => document.querySelector('iframe') !== null);
            await this.intoFrame();
            this.inFrame = true;
        } else {
            await this.call('POST', '/url', {url: address});
        }
        await this.loaded(address, () => document.readyState === 'complete');
    }

    // The session's pages load with no wait (its strategy is none), so that
    // the page can be read and driven while it loads, as puppeteer's can: a
    // wait of its own, until the document at the address is as asked.
    async loaded(address, ready, timeout = 60000) {
        const until = Date.now() + timeout;
        for (;;) {
            try {
                if (await this.evaluate(`function () {
                    return !window.vclLeft && location.href === ${JSON.stringify(address)} && (${ready})();
                }`))
                    return;
            } catch (error) { // between two documents
                if (Date.now() > until)
                    throw error;
            }
            if (Date.now() > until)
                throw new Error(`${address} did not load within ${timeout} ms`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }

    async title() {
        return (await this.call('GET', '/title'));
    }

    focus(selector) {
        return this.$eval(selector, (element) => element.focus());
    }

    // Pressed at the element's centre, count times in a row, as puppeteer clicks.
    async click(selector, {count = 1} = {}) {
        const element = await this.call('POST', '/element', {using: 'css selector', value: selector});
        const pointer = [{type: 'pointerMove', duration: 0, origin: element, x: 0, y: 0}];
        for (let i = 0; i < count; ++i)
            pointer.push({type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0});
        await this.call('POST', '/actions', {actions: [{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions: pointer}]});
        await this.call('DELETE', '/actions');
    }

    // The window sized so that its page has the viewport asked for, or
    // where it is narrower than the window can be, a frame of that size in
    // it (framed, from the start, for a page to be made that narrow later).
    // There is no other density than the screen's, and no touch.
    async setViewport({width, height, framed = false}) {
        if (width < 480 || framed || this.frame) {
            this.frame = {width, height};
            if (this.inFrame) {
                await this.call('POST', '/frame/parent', {});
                await this.evaluate((width, height) => {
                    const frame = document.querySelector('iframe');
                    frame.style.width = width + 'px';
                    frame.style.height = height + 'px';
                }, width, height);
                await this.call('POST', '/frame', {id: 0});
                await this.waitForFunction((width, height) => innerWidth === width && innerHeight === height,
                                           {timeout: 5000}, width, height);
            }
            return;
        }
        const inner = await this.evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
        await this.call('POST', '/window/rect', {width: width + inner[0], height: height + inner[1]});
        await this.waitForFunction((width, height) => innerWidth === width && innerHeight === height, {timeout: 5000},
                                   width, height);
    }

    problems() {
        return this.evaluate(() => (window.vclProblems || []).slice());
    }

    // With no window manager, the X focus given by hand: a window without it
    // paints its selection as inactive.
    async bringToFront() {
        const browserProcess = execFileSync('pgrep', ['-P', String(this.driver.pid)], {encoding: 'utf8'}).split('\n')[0];
        const windows = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', browserProcess],
                                     {encoding: 'utf8', env: {...process.env, DISPLAY: `:${this.browser.number}`}});
        execFileSync('xdotool', ['windowfocus', '--sync', windows.trim().split('\n')[0]],
                     {env: {...process.env, DISPLAY: `:${this.browser.number}`}});
    }

    // The viewport's pixels, or a rectangle of them, as PNG.
    async screenshot({clip, encoding} = {}) {
        const shot = await this.call('GET', '/screenshot');
        const cropped = !clip ? shot : await this.evaluate(async (shot, clip) => {
            const image = new Image();
            image.src = 'data:image/png;base64,' + shot;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = Math.round(clip.width);
            canvas.height = Math.round(clip.height);
            canvas.getContext('2d').drawImage(image, -Math.round(clip.x), -Math.round(clip.y));
            return canvas.toDataURL('image/png').slice('data:image/png;base64,'.length);
        }, shot, clip);
        return encoding === 'base64' ? cropped : Buffer.from(cropped, 'base64');
    }

    async close() {
        this.browser.pages.delete(this);
        try {
            await call(this.port, 'DELETE', `/session/${this.session}`);
        } finally {
            this.driver.kill();
        }
    }
}

// A driver takes one session: each page has its own.
async function driverOn(display, language) {
    const port = await freePort();
    const locale = `${language.replace('-', '_')}.UTF-8`;
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
        stdio: 'ignore',
        env: {...process.env, DISPLAY: display, LANG: locale, LC_ALL: locale, LANGUAGE: language.split('-')[0]},
    });
    for (let tries = 0; ; ++tries) {
        try {
            await fetch(`http://127.0.0.1:${port}/status`);
            return {driver, port};
        } catch (error) {
            if (tries > 200) {
                driver.kill();
                throw error;
            }
            await new Promise((resolve) => setTimeout(resolve, 25));
        }
    }
}

async function call(port, method, where, body, milliseconds) {
    const response = await fetch(`http://127.0.0.1:${port}${where}`, {
        method, headers: {'content-type': 'application/json'}, body: body === undefined ? undefined : JSON.stringify(body),
        ...(milliseconds ? {signal: AbortSignal.timeout(milliseconds)} : {}),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error)
        throw new Error(`WebDriver ${method} ${where}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
}

class Browser {
    constructor(display, number, language, javascript) {
        this.display = display;
        this.number = number;
        this.language = language;
        this.javascript = javascript;
        this.pages = new Set();
        this.count = 0;
    }

    // A MiniBrowser that never comes up (seen once in a loaded CI run, five
    // minutes with no answer) is given up after a minute, and a fresh driver
    // and browser tried, three times in all.
    async newPage() {
        for (let tries = 1; ; ++tries) {
            const {driver, port} = await driverOn(`:${this.number}`, this.language);
            try {
                const answer = await call(port, 'POST', '/session', {capabilities: {alwaysMatch: {
                    browserName: 'MiniBrowser',
                    pageLoadStrategy: 'none',
                    'webkitgtk:browserOptions': {binary: miniBrowser,
                                                 args: ['--automation', ...(this.javascript ? [] : ['--enable-javascript=false'])]},
                }}}, 60000);
                const page = new Page(this, driver, port, answer.sessionId, String(++this.count));
                this.pages.add(page);
                return page;
            } catch (error) {
                driver.kill();
                if (tries >= 3)
                    throw error;
            }
        }
    }

    async close() {
        for (const page of [...this.pages])
            await page.close().catch(() => {});
        this.server.close();
        this.display.kill();
    }
}

// The browser's language is the one its process is given. With
// {javascript: false}, the pages run no script of their own.
export async function launchWebKit(language, {javascript = true} = {}) {
    const display = spawn('Xvfb', ['-displayfd', '1', '-noreset', '-nolisten', 'tcp', '-screen', '0', '1920x1080x24'],
                          {stdio: ['ignore', 'pipe', 'ignore']});
    const [, number] = await started(display, /^(\d+)\n/, 'Xvfb');
    const browser = new Browser(display, number, language, javascript);
    browser.server = await fileServer((name) => [...browser.pages].find((page) => page.name === name)?.scripts ?? []);
    return browser;
}
