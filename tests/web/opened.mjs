// The page as a user opens it: from an address (file:// or a static
// server), offline; it asks for nothing beyond itself, shows its window, and
// one press of «Вычислить» gives the worked example's result.
//   node opened.mjs chromium|firefox URL
import {launch} from './browser.mjs';

const [browserName, url] = process.argv.slice(2);
const browser = await launch(browserName, 'ru-RU');
try {
    const page = await browser.newPage();
    const elsewhere = [];
    page.on('request', (request) => {
        const address = request.url();
        if (address !== url && !address.startsWith('data:'))
            elsewhere.push(address);
    });
    await page.goto(url);
    await page.waitForSelector('canvas.vcl-image[data-drawn]');
    await page.click('.vcl-client button');
    const result = await page.$$eval('.vcl-label', (labels) => labels.map((label) => label.textContent));
    const version = await page.$eval('meta[name="generator"]', (meta) => meta.content);
    if (!result.includes('2,9739') || elsewhere.length) {
        console.log(`FAILED: ${url}: labels ${JSON.stringify(result)}, requests elsewhere ${JSON.stringify(elsewhere)}`);
        process.exitCode = 1;
    } else {
        console.log(`ok: ${url} in ${browserName} (${version}): 2,9739, nothing asked of the network`);
    }
} finally {
    await browser.close();
}
