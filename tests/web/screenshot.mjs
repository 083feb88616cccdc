// Photographs the page's window after one press of «Вычислить», in Chromium,
// in a viewport of the size given, as a phone's (touch, twice the density)
// with "phone":
//   node tests/web/screenshot.mjs build-web/build/app/branching.html docs/screenshot-web.png [480x300 [phone]]
import {openPage} from './browser.mjs';

const [file, target, size = '480x300', kind] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const phone = kind === 'phone';
const {browser, page} = await openPage('chromium', 'ru-RU', file,
                                       {width, height, isMobile: phone, hasTouch: phone, deviceScaleFactor: phone ? 2 : 1});
try {
    await page.waitForSelector('canvas.vcl-image[data-drawn]');
    if (phone)
        await page.tap('.vcl-client button');
    else
        await page.click('.vcl-client button');
    await page.mouse.move(0, 0);
    await page.screenshot({path: target});
} finally {
    await browser.close();
}
