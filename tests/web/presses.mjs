// The presses protocol of tests/presses.cpp, answered by presses.html in a
// headless browser: lines from standard input, answers to standard output.
//   node presses.mjs chromium|firefox LANGUAGE presses.html
import {openPage} from './browser.mjs';
import {createInterface} from 'node:readline';

const [browserName, language, file] = process.argv.slice(2);
const {browser, page} = await openPage(browserName, language, file);
try {
    await page.waitForFunction(() => window.Module && Module.calledRun);
    const separator = await page.evaluate(() => UTF8ToString(Module._decimal_separator()));
    const out = [separator];
    const lines = [];
    for await (const line of createInterface({input: process.stdin}))
        lines.push(line);
    // In batches: a round trip to the page for each press would be most of the time.
    for (let at = 0; at < lines.length; at += 2000) {
        const answers = await page.evaluate((batch) => batch.map((line) => {
            const size = lengthBytesUTF8(line) + 1;
            const buffer = _malloc(size);
            stringToUTF8(line, buffer, size);
            const answer = Module._press_line(buffer);
            _free(buffer);
            return answer ? UTF8ToString(answer) : null;
        }), lines.slice(at, at + 2000));
        const bad = answers.indexOf(null);
        if (bad >= 0) {
            process.stderr.write(`presses: not two hexadecimal texts: ${lines[at + bad]}\n`);
            out.push(...answers.slice(0, bad));
            process.stdout.write(out.join('\n') + '\n');
            process.exitCode = 2;
            break;
        }
        out.push(...answers);
    }
    if (!process.exitCode)
        process.stdout.write(out.join('\n') + '\n');
} finally {
    await browser.close();
}
