// The page on devices without a keyboard or a mouse, and on screens of
// every size: touch only, the dialogs answered in the page's own field, the
// canvas's size rule, Backspace (suite.js says what it is run with).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');
const {
    keep, work, andSample, ledSample, switchSample, wireSample, saveButton, openButton, stopButton, runButton, site,
    withBrowser, play, expectAfter, downloadBytes, uploadFiles, toolText, panelText, panelFindings
} = require('./suite');
// ---- Devices without a keyboard or a mouse -----------------------------------

const halfAdderBytes = () => fs.readFileSync(path.join(__dirname, '..', '..', 'examples', 'half-adder'), 'latin1');

// The README's tutorial as its replay gives it, with a look at the canvas
// at the end of each of its numbered parts.
function tutorialSteps() {
    const steps = [];
    for (const line of fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'half-adder-tutorial.replay'), 'utf8').split('\n')) {
        if (/^# \d+\./.test(line) && steps.length) steps.push('expect');
        if (line && !line.startsWith('#') && !line.startsWith('snap ')) steps.push(line);
    }
    return [...steps, 'expect'];
}

const touchDevices = [
    { name: 'a tablet', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
    { name: 'a phone held sideways', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
];

for (const device of touchDevices) {
    test(`touch only, on ${device.name}: the whole tutorial saves examples/half-adder and lights the LEDs; a tap closes a message, Cancel a number dialog`, async () => {
        const errors = await withBrowser(
            async (page) => {
                await h.openEditor(page, site.url);
                await page.evaluate(() => {
                    window.keyEvents = 0;
                    for (const type of ['keydown', 'keyup', 'keypress']) window.addEventListener(type, () => ++window.keyEvents, true);
                });
                assert.ok(await page.isVisible('#touch-keys'), 'the touch keys are shown');
                const finger = new h.Finger(page, await page.context().newCDPSession(page));
                const steps = tutorialSteps();
                // Stop, and Save again under the current name: the message
                // goes with a tap on the canvas ("key 32"); then a gate
                // sample's number dialog is cancelled.
                steps.push(`click ${stopButton}`, `click ${saveButton}`, 'expect', 'key 32', 'expect');
                steps.push(`click ${andSample}`, 'expect', 'key 27', 'click 500 470', 'expect');
                await play(page, `touch-${device.deviceScaleFactor}`, steps, { hand: finger });
                assert.equal((await downloadBytes(page, 'half', { tap: true })).toString('latin1'), halfAdderBytes());
                // The exercise panel on the circuit on screen, in the tool's bytes.
                await finger.tapOn('#panel-table');
                const halfAdder = path.join(__dirname, '..', '..', 'examples', 'half-adder');
                assert.equal(await panelText(page), toolText(['table', halfAdder]));
                assert.equal(await page.evaluate(() => window.keyEvents), 0, 'no key event reached the page');
            },
            { ...device, hasTouch: true, isMobile: true },
        );
        assert.deepEqual(errors, []);
    });
}

test('touch only: Check in the panel says each finding as logicpad-tool check does, and a tap on one rings its place', async () => {
    // An LED on nothing, and an AND gate whose output drives nothing and
    // whose inputs nothing drives.
    const loose = '5 100 100 1\n0 300 200 2\n';
    const dir = fs.mkdtempSync(path.join(work, 'check-'));
    // Check names the circuit by its file, as the tool is given one: the
    // name it was last saved under.
    fs.writeFileSync(path.join(dir, 'mine'), loose);
    const expected = toolText(['check', 'mine'], dir);
    const places = [...expected.matchAll(/^mine: \((\d+), (\d+)\): /gm)].map((m) => [Number(m[1]), Number(m[2])]);
    assert.ok(places.length >= 3, expected);
    const errors = await withBrowser(
        async (page) => {
            await h.openEditor(page, site.url);
            const finger = new h.Finger(page, await page.context().newCDPSession(page));
            await uploadFiles(page, [{ name: 'loose', mimeType: 'text/plain', buffer: Buffer.from(loose) }]);
            await play(page, 'check-open', [`click ${openButton}`, 'type loose', 'key 13', 'expect',
                `click ${saveButton}`, 'type mine', 'key 13', 'key 32', 'expect'], { hand: finger, files: { loose } });
            await finger.tapOn('#panel-check');
            assert.equal(await panelFindings(page), expected);
            // The ring as the K key draws it: light magenta, its radius 7.
            const ringAt = async ([x, y]) => {
                const rgba = await h.canvasPixels(page);
                const i = 4 * ((y - 7) * 640 + x);
                return [rgba[i], rgba[i + 1], rgba[i + 2]].join(' ');
            };
            const [first, second] = [places[0], places[places.length - 1]];
            assert.notEqual(await ringAt(first), '255 85 255');
            await finger.tapOn('#panel-findings li:first-child button');
            await page.waitForFunction(([x, y]) => {
                const c = document.getElementById('screen').getContext('2d').getImageData(x, y - 7, 1, 1).data;
                return c[0] === 255 && c[1] === 85 && c[2] === 255;
            }, first, { timeout: 5000 });
            assert.notEqual(await ringAt(second), '255 85 255', 'only the finding tapped is ringed');
            assert.ok(await page.isHidden('#side'), 'the panel over the canvas closed to show the ring');
        },
        { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
    );
    assert.deepEqual(errors, []);
});

test('the number dialog asks for digits; the field shows what the dialog holds; nothing of it is on the canvas', async () => {
    await withBrowser(
        async (page) => {
            await h.openEditor(page, site.url);
            const finger = new h.Finger(page, await page.context().newCDPSession(page));
            await finger.step(`click ${andSample}`);
            await page.waitForSelector('#answer:visible');
            assert.equal(await page.getAttribute('#answer-text', 'inputmode'), 'numeric');
            // Five digits and a letter: the dialog keeps four, and so does the field.
            await finger.type('12a345');
            await page.waitForFunction(() => document.getElementById('answer-text').value === '1234');
            await expectAfter(page, 'digits-field', [`click ${andSample}`, 'type 12a345']);
            await finger.key('27');
            await page.waitForSelector('#answer', { state: 'hidden' });
            await finger.step(`click ${saveButton}`);
            await page.waitForSelector('#answer:visible');
            assert.equal(await page.getAttribute('#answer-text', 'inputmode'), 'text');
        },
        { hasTouch: true, isMobile: true, viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
    );
});

test('the touch keys Undo and Redo take a change back and bring it again, as Ctrl+Z and Ctrl+Y do', async () => {
    await withBrowser(
        async (page) => {
            await h.openEditor(page, site.url);
            const finger = new h.Finger(page, await page.context().newCDPSession(page));
            const place = [`click ${switchSample}`, 'drag 30 30 200 100', `click ${ledSample}`];
            for (const step of place) await finger.step(step);
            await finger.key('26');
            await expectAfter(page, 'touch-undo', [...place, 'key 26']);
            await finger.key('26');
            await expectAfter(page, 'touch-undo-twice', [...place, 'key 26', 'key 26']);
            await finger.key('25');
            await expectAfter(page, 'touch-redo', [...place, 'key 26', 'key 26', 'key 25']);
        },
        { hasTouch: true, isMobile: true, viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
    );
});

test('touch only: the offer of kept work is answered Yes below its box, and the Kept key finds a declined circuit', async () => {
    await withBrowser(
        async (page) => {
            await h.openEditor(page, site.url);
            const finger = new h.Finger(page, await page.context().newCDPSession(page));
            const placed = [`click ${switchSample}`, 'drag 30 30 200 100'];
            for (const step of placed) await finger.step(step);
            // Ended as a closed tab ends it (the work is kept), and started again.
            await page.evaluate(() => window.logicpad.testQuit());
            await page.waitForFunction(() => window.logicpad.state === 'ended', null, { timeout: 5000 });
            await page.tap('#restart');
            await h.waitForRunning(page);
            await page.waitForFunction(() => window.logicpad.waiting === 'yesNo', null, { timeout: 5000 });
            assert.ok(await page.isHidden('#answer-text'), 'a question has no field');
            await finger.key('121');
            await expectAfter(page, 'touch-offer-yes', placed);
            // Ended and started again: declined, then found with Kept.
            await page.evaluate(() => window.logicpad.testQuit());
            await page.waitForFunction(() => window.logicpad.state === 'ended', null, { timeout: 5000 });
            await page.tap('#restart');
            await h.waitForRunning(page);
            await page.waitForFunction(() => window.logicpad.waiting === 'yesNo', null, { timeout: 5000 });
            await finger.key('110');
            await finger.key('32');
            await page.waitForFunction(() => window.logicpad.waiting === 'none');
            await finger.key('18');
            await page.waitForFunction(() => window.logicpad.waiting === 'yesNo', null, { timeout: 5000 });
            assert.equal(await page.innerText('#answer-yes'), 'Load it');
            assert.equal(await page.innerText('#answer-no'), 'Next');
            await finger.key('121');
            await expectAfter(page, 'touch-kept-yes', placed);
            // Saved under a name, Save as still asks for one.
            await finger.step(`click ${saveButton}`);
            await finger.type('a');
            await finger.key('13');
            await page.waitForFunction(() => window.logicpad.waiting === 'anyKey');
            await finger.key('32');
            await page.waitForFunction(() => window.logicpad.waiting === 'none');
            // The tab's title names the file, as the window's does.
            await page.waitForFunction(() => document.title === 'logicpad - a');
            await finger.key('19');
            await page.waitForFunction(() => window.logicpad.waiting === 'line', null, { timeout: 5000 });
        },
        { hasTouch: true, isMobile: true, viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
    );
});

// Every touch key on show at least 44 CSS pixels high, inside the viewport,
// off the canvas and not covered or cut off.
async function touchKeysWithinReach(page, device) {
    const canvas = await page.locator('#screen').boundingBox();
    for (const key of await page.$$('#touch-keys button')) {
        const label = await key.innerText();
        const b = await key.boundingBox();
        assert.ok(b.height >= 44, `${label} on ${device.name} is ${b.height} px high`);
        assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= device.viewport.width && b.y + b.height <= device.viewport.height,
            `${label} on ${device.name} is outside the viewport: ${JSON.stringify(b)}`);
        const apart = b.x >= canvas.x + canvas.width || b.y >= canvas.y + canvas.height || b.x + b.width <= canvas.x ||
            b.y + b.height <= canvas.y;
        assert.ok(apart, `${label} on ${device.name} lies on the canvas`);
        const onTop = await key.evaluate((k) => {
            const r = k.getBoundingClientRect();
            return k.contains(document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2));
        });
        assert.ok(onTop, `${label} on ${device.name} is covered or cut off`);
    }
}

test('touch only: Wires along keeps the wires for the next drag as Shift does; Select all, Copy and Paste are Ctrl+A, C and V; every key within reach', async () => {
    for (const device of touchDevices) {
        const errors = await withBrowser(
            async (page) => {
                await h.openEditor(page, site.url);
                await touchKeysWithinReach(page, device);
                const finger = new h.Finger(page, await page.context().newCDPSession(page));
                // A switch and a wire from its output pin.
                const place = [`click ${switchSample}`, 'drag 30 30 300 100', `click ${wireSample}`, 'drag 285 100 200 100'];
                for (const step of place) await finger.step(step);
                await finger.tapOn('#key-wires-along');
                assert.equal(await page.getAttribute('#key-wires-along', 'aria-pressed'), 'true');
                await finger.drag(300, 100, 300, 200);
                const along = [...place, 'shift down', 'drag 300 100 300 200', 'shift up'];
                await expectAfter(page, `wires-along-${device.deviceScaleFactor}`, along);
                assert.equal(await page.getAttribute('#key-wires-along', 'aria-pressed'), 'false');
                // Only the next drag: the one after leaves the wire behind.
                await finger.drag(300, 200, 350, 250);
                const after = [...along, 'drag 300 200 350 250'];
                await expectAfter(page, `wires-along-once-${device.deviceScaleFactor}`, after);
                for (const k of ['#key-select-all', '#key-copy', '#key-paste']) await finger.tapOn(k);
                await expectAfter(page, `select-copy-paste-${device.deviceScaleFactor}`, [...after, 'key 1', 'key 3', 'key 22']);
            },
            { ...device, hasTouch: true, isMobile: true },
        );
        assert.deepEqual(errors, []);
    }
});

// The worked example's AND gate and switch, and its wire from the switch's
// output (185, 100) to the gate's lower input (160, 100).
const twoElements = [`click ${andSample}`, 'type 2', 'key 13', 'drag 30 30 150 95', `click ${switchSample}`, 'drag 30 30 200 100'];
const wireFrom = [185, 100], wireTo = [160, 100];

test('a finger lays a wire 8 CSS px off both pins onto them, a line following it as it goes; a mouse 8 px off lays none, as before', async () => {
    const tablet = touchDevices[0];
    const errors = await withBrowser(
        async (page) => {
            await h.openEditor(page, site.url);
            const finger = new h.Finger(page, await page.context().newCDPSession(page));
            for (const step of [...twoElements, `click ${wireSample}`]) await finger.step(step);
            const off = async ([x, y], dx, dy) => {
                const p = await finger.point(x, y);
                return { x: p.x + dx, y: p.y + dy };
            };
            const white = async () => {
                const rgba = await h.canvasPixels(page);
                let n = 0;
                for (let y = 95; y <= 110; ++y)
                    for (let x = 155; x <= 190; ++x) {
                        const i = 4 * (y * 640 + x);
                        if (rgba[i] === 255 && rgba[i + 1] === 255 && rgba[i + 2] === 255) ++n;
                    }
                return n;
            };
            const before = await white();
            await finger.touch('touchStart', await off(wireFrom, 0, 8));
            await finger.touch('touchMove', await off([172, 100], 0, 8));
            await page.waitForFunction(() => window.logicpad.frames > 0);
            await h.sleep(300);
            assert.ok((await white()) > before, 'a line follows the finger');
            await finger.touch('touchMove', await off(wireTo, -8, 0));
            await finger.touch('touchEnd');
            await expectAfter(page, 'finger-wire', [...twoElements, `click ${wireSample}`, `drag ${wireFrom.join(' ')} ${wireTo.join(' ')}`]);
        },
        { ...tablet, hasTouch: true, isMobile: true },
    );
    assert.deepEqual(errors, []);

    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        const hand = new h.Hand(page);
        for (const step of [...twoElements, `click ${wireSample}`]) await hand.step(step);
        const [ax, ay] = await hand.point(...wireFrom), [bx, by] = await hand.point(...wireTo);
        await page.mouse.move(ax, ay + 8);
        await page.mouse.down();
        await page.mouse.move(bx - 8, by, { steps: 4 });
        await page.mouse.up();
        // Where the mouse was, on the grid of 5, off both pins: no wire.
        const scale = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width / 640);
        const grid = (v) => Math.round(Math.floor(v) / 5) * 5;
        const start = [wireFrom[0], grid(wireFrom[1] + 0.5 + 8 / scale)], end = [grid(wireTo[0] + 0.5 - 8 / scale), wireTo[1]];
        assert.notDeepEqual(start, wireFrom);
        assert.notDeepEqual(end, wireTo);
        await expectAfter(page, 'mouse-wire', [...twoElements, `click ${wireSample}`, `drag ${start.join(' ')} ${end.join(' ')}`]);
    });
});

test('touch only: the offer of kept work is answered Load it or Start empty, and a stray tap answers nothing', async () => {
    const kept = '6 200 100 0\n';
    for (const [answer, expected] of [['#answer-yes', { files: { kept }, args: ['kept'] }], ['#answer-no', {}]]) {
        const errors = await withBrowser(
            async (page) => {
                await h.openEditor(page, site.url);
                const finger = new h.Finger(page, await page.context().newCDPSession(page));
                for (const step of [`click ${switchSample}`, 'drag 30 30 200 100']) await finger.step(step);
                // Ended as a closed tab ends it: the switch is kept, and offered back.
                await page.evaluate(() => window.logicpad.testQuit());
                await page.waitForFunction(() => window.logicpad.state === 'ended');
                await finger.tapOn('#restart');
                await h.waitForRunning(page);
                await page.waitForFunction(() => window.logicpad.waiting === 'yesNo');
                assert.equal(await page.innerText('#answer-yes'), 'Load it');
                assert.equal(await page.innerText('#answer-no'), 'Start empty');
                assert.ok(await page.isHidden('#answer-ok'), 'no OK that would mean No');
                await finger.tap(320, 400);
                await h.sleep(300);
                assert.equal(await page.evaluate(() => window.logicpad.waiting), 'yesNo', 'a tap on the canvas is no answer');
                await finger.tapOn(answer);
                // Declined, the editor says how to find it again, and a tap
                // closes that.
                if (answer === '#answer-no') {
                    await page.waitForFunction(() => window.logicpad.waiting === 'anyKey');
                    await finger.key('32');
                }
                await page.waitForFunction(() => window.logicpad.waiting === 'none');
                await expectAfter(page, `offer-${answer.slice(1)}`, [], expected);
            },
            { ...touchDevices[0], hasTouch: true, isMobile: true },
        );
        assert.deepEqual(errors, []);
    }
});

test('touch only: two fingers pinch the canvas larger, a tap then lands on the screen pixel under it, and Fit puts it back', async () => {
    const errors = await withBrowser(
        async (page) => {
            await h.openEditor(page, site.url);
            const cdp = await page.context().newCDPSession(page);
            const finger = new h.Finger(page, cdp);
            const place = [`click ${switchSample}`, 'drag 30 30 380 280'];
            for (const step of place) await finger.step(step);
            // Two fingers at (300, 350) and (340, 350) part to twice as far.
            const fitted = await page.$eval('#screen', (c) => c.getBoundingClientRect().width);
            const a = await finger.point(300, 350), b = await finger.point(340, 350);
            const mid = (a.x + b.x) / 2, half = (b.x - a.x) / 2;
            const at = (d) => [{ x: mid - d, y: a.y, id: 0 }, { x: mid + d, y: a.y, id: 1 }];
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(half)[0]] });
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(half) });
            for (const k of [1.25, 1.5, 1.75, 2]) {
                await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(half * k) });
                await h.sleep(30);
            }
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
            await h.sleep(200);
            const zoom = (await page.$eval('#screen', (c) => c.getBoundingClientRect().width)) / fitted;
            assert.ok(Math.abs(zoom - 2) < 0.05, `zoomed ${zoom} times`);
            // The switch, now twice as large, dragged: it lands only where
            // both ends of the drag were mapped to the right pixel.
            await finger.step('drag 380 280 350 230');
            await finger.tapOn('#key-fit');
            assert.equal(await page.$eval('#screen', (c) => c.getBoundingClientRect().width), fitted);
            const again = [`click ${switchSample}`, 'drag 30 30 200 100'];
            for (const step of again) await finger.step(step);
            // The first finger's press, let go as the second came down, is
            // a tap where it was.
            await expectAfter(page, 'pinch', [...place, 'click 300 350', 'drag 380 280 350 230', ...again]);
        },
        { ...touchDevices[0], hasTouch: true, isMobile: true },
    );
    assert.deepEqual(errors, []);
});

// The counter of examples/ with a clock that turns only by hand: the
// touch keys Page, Clock and Levels give what Tab, T and V give.
test('touch only: Page turns the palette, Clock pulses the counter and Levels shows its wires, as Tab, T and V do', async () => {
    const byHand = fs
        .readFileSync(path.join(__dirname, '..', '..', 'examples', 'counter-4'), 'latin1')
        .replace(/^10 540 330 5$/m, '10 540 330 0');
    assert.match(byHand, /^10 540 330 0$/m);
    fs.writeFileSync(path.join(site.dir, 'by-hand'), byHand, 'latin1');
    const errors = await withBrowser(
        async (page) => {
            await h.openEditor(page, site.url, '?open=by-hand');
            const finger = new h.Finger(page, await page.context().newCDPSession(page));
            const steps = [
                'click 610 25', 'expect', 'key 9', 'expect',
                `click ${runButton}`, 'click 540 145', 'key 84', 'key 84', 'expect',
                'key 84', 'key 84', 'key 84', 'key 84', 'key 86', 'expect',
                'key 84', 'expect', 'key 86', 'expect',
            ];
            await play(page, 'touch-counter', steps, { hand: finger, files: { 'by-hand': byHand }, args: ['by-hand'] });
        },
        { hasTouch: true, isMobile: true, viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
    );
    assert.deepEqual(errors, []);
});

// A tablet's panel would go below the canvas, a phone's would shrink it
// beside the touch keys' two columns.
test('touch only, held sideways: the exercise panel, Files and Messages open from tabs under the canvas, with nothing to scroll', async () => {
    for (const device of touchDevices) {
        await withBrowser(
            async (page) => {
                await h.openEditor(page, site.url);
                const finger = new h.Finger(page, await page.context().newCDPSession(page));
                const within = async (selector) => {
                    const b = await page.locator(selector).boundingBox();
                    return b && b.x >= 0 && b.y >= 0 && b.x + b.width <= device.viewport.width + 0.5 &&
                        b.y + b.height <= device.viewport.height + 0.5;
                };
                assert.ok(await within('#screen'), `the canvas on ${device.name}`);
                const canvas = await page.locator('#screen').boundingBox();
                for (const [part, inside] of [['exercise', '#panel-table'], ['files-section', '#upload'], ['messages', '#message-lines']]) {
                    const tab = `#side-tabs button[data-part="${part}"]`;
                    assert.ok(await within(tab), `${tab} on ${device.name}`);
                    const t = await page.locator(tab).boundingBox();
                    assert.ok(t.height >= 44 && t.y >= canvas.y + canvas.height, `${tab} is a finger's size, under the canvas`);
                    await finger.tapOn(tab);
                    assert.ok(await within(inside), `${inside} on show on ${device.name}`);
                    assert.equal(await page.evaluate(() => document.scrollingElement.scrollHeight > innerHeight), false,
                        `nothing to scroll on ${device.name}`);
                }
                // The open one's tab closes the panel again, off the canvas.
                await finger.tapOn('#side-tabs button[data-part="messages"]');
                assert.ok(await page.isHidden('#side'));
            },
            { ...device, hasTouch: true, isMobile: true },
        );
    }
});

test('Backspace deletes the selected element in edit mode, and in a dialog erases the last character', async () => {
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        await play(page, 'backspace', [
            `click ${switchSample}`, 'drag 30 30 200 100', `click ${ledSample}`, 'click 200 100', 'key 8', 'expect',
            `click ${saveButton}`, 'type abc', 'key 8', 'expect', 'key 27', 'expect',
        ]);
    });
});

// The canvas's size (CSS pixels) and scale (device pixels per screen
// pixel) for a window of VIEWPORT CSS pixels at RATIO device pixels each.
const sizeCases = [
    // A whole number that fills at least three quarters of what fits stays.
    { viewport: [1536, 864], ratio: 1.25, choice: 'sharp', size: [1024, 768], scale: 2 },
    { viewport: [1536, 864], ratio: 1.25, choice: 'fit', size: [1152, 864], scale: 2.25 },
    { viewport: [844, 390], ratio: 3, choice: 'sharp', size: [426.67, 320], scale: 2 },
    { viewport: [844, 390], ratio: 3, choice: 'fit', size: [520, 390], scale: 2.4375 },
    // One that fills less fits exactly.
    { viewport: [1280, 1024], ratio: 1, choice: 'sharp', size: [960, 720], scale: 1.5 },
    { viewport: [1366, 768], ratio: 1, choice: 'sharp', size: [1024, 768], scale: 1.6 },
    // Fitted to whole device pixels: 1170 x 877.5 would fit, 1168 x 876 is taken.
    { viewport: [390, 844], ratio: 3, choice: 'sharp', size: [389.33, 292], scale: 1.825, below: true },
    // The panel goes below where beside it the canvas would shrink by more
    // than a quarter.
    { viewport: [1024, 768], ratio: 2, choice: 'sharp', size: [960, 720], scale: 3, below: true },
    { viewport: [1280, 1024], ratio: 1, choice: 'fit', size: [960, 720], scale: 1.5 },
];

// The canvas's box on whole device pixels, and at a whole scale each
// screen pixel a clean square of them on the page as shown.
async function canvasOnWholeDevicePixels(page, what, ratio, viewport) {
    const box = await page.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return [b.x, b.y, b.width, b.height].map((v) => v * devicePixelRatio);
    });
    for (const v of box) assert.ok(Math.abs(v - Math.round(v)) < 0.01, `${what}: the canvas at ${box.join(', ')} device pixels`);
    const k = Math.round(box[2]) / 640;
    if (!Number.isInteger(k)) return;
    const file = path.join(work, 'shown.png');
    fs.writeFileSync(file, await page.screenshot({ scale: 'device' }));
    const shown = h.pngToRgb(file), canvas = await h.canvasPixels(page);
    const width = Math.round(viewport[0] * ratio), [x0, y0] = box.map(Math.round);
    let wrong = 0;
    for (let y = 0; y < 480 * k; ++y)
        for (let x = 0; x < 640 * k; ++x) {
            const i = 3 * ((y0 + y) * width + x0 + x), j = 4 * (Math.floor(y / k) * 640 + Math.floor(x / k));
            if (shown[i] !== canvas[j] || shown[i + 1] !== canvas[j + 1] || shown[i + 2] !== canvas[j + 2]) ++wrong;
        }
    assert.equal(wrong, 0, `${what}: device pixels that are not a clean ${k} times enlargement`);
}

test('the canvas size: sharp or fit by the room there is, the choice kept, on whole device pixels; presses at a fractional scale land as headless', async () => {
    for (const ratio of [...new Set(sizeCases.map((c) => c.ratio))]) {
        await withBrowser(
            async (page) => {
                await page.goto(site.url + 'index.html');
                for (const c of sizeCases.filter((c) => c.ratio === ratio)) {
                    const what = `${c.viewport.join(' x ')} at ${ratio}, ${c.choice}`;
                    await page.setViewportSize({ width: c.viewport[0], height: c.viewport[1] });
                    await page.check(`#size input[value="${c.choice}"]`);
                    await page.reload(); // the choice is the browser's to keep
                    await h.waitForRunning(page);
                    // What the case before left unsaved may be offered back:
                    // declined, and the box that says how to find it closed.
                    if (await page.evaluate(() => window.logicpad.waiting === 'yesNo')) {
                        await page.focus('#screen');
                        await page.keyboard.press('n');
                        await page.waitForFunction(() => window.logicpad.waiting === 'anyKey');
                        await page.keyboard.press(' ');
                        await page.waitForFunction(() => window.logicpad.waiting === 'none');
                    }
                    assert.ok(await page.isChecked(`#size input[value="${c.choice}"]`), what);
                    const got = await page.evaluate(() => {
                        const r = document.getElementById('screen').getBoundingClientRect();
                        return { w: r.width, h: r.height, scale: window.logicpad.canvasScale, below: document.body.classList.contains('below') };
                    });
                    // Layout rounds to 1/64 of a CSS pixel.
                    assert.ok(Math.abs(got.w - c.size[0]) < 0.05 && Math.abs(got.h - c.size[1]) < 0.05, `${what}: ${got.w} x ${got.h}`);
                    assert.equal(got.scale, c.scale, what);
                    assert.equal(got.below, !!c.below, `${what}: the panel below`);
                    await canvasOnWholeDevicePixels(page, what, ratio, c.viewport);
                    if (!Number.isInteger(c.scale)) {
                        await play(page, `fractional-${c.scale}`, [`click ${switchSample}`, 'drag 30 30 203 101', 'click 203 101', 'key 8', `click ${ledSample}`, 'drag 21 31 137 97', 'expect']);
                    }
                }
            },
            { deviceScaleFactor: ratio },
        );
    }
});
