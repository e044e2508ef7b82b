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
    keep, andSample, ledSample, switchSample, saveButton, stopButton, runButton, site, withBrowser, play, expectAfter,
    downloadBytes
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
                assert.equal(await page.evaluate(() => window.keyEvents), 0, 'no key event reached the page');
            },
            { ...device, hasTouch: true, isMobile: true },
        );
        assert.deepEqual(errors, []);
    });
}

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
    { viewport: [390, 844], ratio: 3, choice: 'sharp', size: [390, 292.5], scale: 1.828125, below: true },
    // The panel goes below where beside it the canvas would shrink by more
    // than a quarter.
    { viewport: [1024, 768], ratio: 2, choice: 'sharp', size: [960, 720], scale: 3, below: true },
    { viewport: [1280, 1024], ratio: 1, choice: 'fit', size: [960, 720], scale: 1.5 },
];

test('the canvas size: sharp or fit by the room there is, the choice kept; presses at a fractional scale land as headless', async () => {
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
                    assert.ok(await page.isChecked(`#size input[value="${c.choice}"]`), what);
                    const got = await page.evaluate(() => {
                        const r = document.getElementById('screen').getBoundingClientRect();
                        return { w: r.width, h: r.height, scale: window.logicpad.canvasScale, below: document.body.classList.contains('below') };
                    });
                    // Layout rounds to 1/64 of a CSS pixel.
                    assert.ok(Math.abs(got.w - c.size[0]) < 0.05 && Math.abs(got.h - c.size[1]) < 0.05, `${what}: ${got.w} x ${got.h}`);
                    assert.equal(got.scale, c.scale, what);
                    assert.equal(got.below, !!c.below, `${what}: the panel below`);
                    if (!Number.isInteger(c.scale)) {
                        await play(page, `fractional-${c.scale}`, [`click ${switchSample}`, 'drag 30 30 203 101', 'click 203 101', 'key 8', `click ${ledSample}`, 'drag 21 31 137 97', 'expect']);
                    }
                }
            },
            { deviceScaleFactor: ratio },
        );
    }
});
