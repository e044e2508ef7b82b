// The editor's web page in Chromium, driven through real pointer and key
// events, its canvas compared pixel for pixel with the headless editor's
// screen after the same steps (suite.js says what it is run with).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const h = require('./harness');
const {
    work, andSample, ledSample, switchSample, wireSample, openButton, saveButton, runButton, workedExampleFile, site,
    withBrowser, play, expectAfter, downloadBytes, uploadFiles, listedNames, visibleText
} = require('./suite');

test('the start-up screen on the canvas is the headless one, opaque, with no gesture first; idle, nothing is presented', async () => {
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        await play(page, 'startup', ['expect']);
        const frames = await page.evaluate(() => window.logicpad.frames);
        await h.sleep(1000);
        assert.equal(await page.evaluate(() => window.logicpad.frames), frames, 'frames presented while nothing changed');
    });
});

test('a quiet page sleeps: three seconds after the last input or picture no timer wakes the program, and the next press is taken at once', async () => {
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        const hand = new h.Hand(page);
        await hand.step(`click ${switchSample}`);
        await expectAfter(page, 'sleeping', [`click ${switchSample}`]);
        const timedWakes = () => page.evaluate(() => Module.lpWeb.timedWakes || 0);
        await hand.move(400, 300);
        const early = await timedWakes();
        await h.sleep(1000);
        assert.ok((await timedWakes()) > early, 'the program polls on for a while after input');
        await h.sleep(3000);
        const asleep = await timedWakes();
        await h.sleep(2000);
        assert.equal(await timedWakes(), asleep, 'timer wake-ups while the page was quiet');
        await hand.step('drag 30 30 200 100');
        await expectAfter(page, 'woken', [`click ${switchSample}`, 'drag 30 30 200 100']);
    });
});

// A clock of half period 4 s on an LED: the page is quiet for longer than
// it waits before sleeping, and the clock's turn must still come on time.
test('a running clock keeps the page awake: a clock of 4 s turns on time after the page fell quiet', async () => {
    fs.writeFileSync(path.join(site.dir, 'slow-clock'), '10 300 100 40\n5 285 100 1\n', 'latin1');
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url, '?open=slow-clock');
        const hand = new h.Hand(page);
        await hand.step(`click ${runButton}`);
        const ran = Date.now();
        await hand.move(400, 300);
        const lampAt = async () => {
            const r = await page.evaluate(() => {
                const c = document.getElementById('screen');
                const px = c.getContext('2d').getImageData(275, 100, 1, 1).data;
                return [px[0], px[1], px[2]];
            });
            return r.join(',');
        };
        assert.equal(await lampAt(), '0,0,0', 'the LED is off at Run');
        let lit = 0;
        while (Date.now() - ran < 8000) {
            if ((await lampAt()) === '255,255,85') {
                lit = Date.now() - ran;
                break;
            }
            await h.sleep(50);
        }
        assert.ok(lit >= 3500 && lit <= 5500, `the LED lit ${lit} ms after Run, not about 4000`);
        await expectAfter(page, 'slow-clock', [`click ${runButton}`, 'move 400 300', 'wait 4000'], {
            files: { 'slow-clock': '10 300 100 40\n5 285 100 1\n' },
            args: ['slow-clock'],
        });
    });
});

test('the worked example by hand: placed, dragged, wired, saved under a typed name, run, switched on', async () => {
    const errors = await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        await play(page, 'worked-example', [
            `click ${andSample}`, 'expect', 'type 2', 'key 13',
            'drag 30 30 150 95',
            `click ${switchSample}`, 'drag 30 30 200 100', 'expect',
            // the LED's lamp lies left of its anchor: grabbed at (20, 30),
            // the anchor goes to (135, 95), the gate's output pin
            `click ${ledSample}`, 'drag 20 30 125 95',
            // the switch's output (185, 100) to the gate's lower input (160, 100)
            `click ${wireSample}`, 'drag 185 100 160 100', 'expect',
            `click ${saveButton}`, 'expect', 'type example', 'key 13', 'expect', 'key 32',
            `click ${runButton}`, 'click 200 100', 'expect',
        ]);
        assert.equal((await downloadBytes(page, 'example')).toString('latin1'), workedExampleFile);

        await page.reload();
        await h.waitForRunning(page);
        assert.ok((await listedNames(page)).includes('example'), 'the saved file is listed after a reload');
        await play(page, 'worked-example-reopened', ['expect', `click ${openButton}`, 'type example', 'key 13', 'expect'], {
            files: { example: workedExampleFile },
        });
    });
    assert.deepEqual(errors, []);
});

test('a file saved is in storage once the confirmation shows: a reload at once still finds it', async () => {
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        await play(page, 'save-then-reload', [`click ${switchSample}`, `click ${saveButton}`, 'type kept', 'key 13', 'expect']);
        await page.reload();
        await h.waitForRunning(page);
        assert.equal((await downloadBytes(page, 'kept')).toString('latin1'), '6 30 30 0\n');
    });
});

// Writes into DIR until its disk is full; the file written.
function fillDisk(dir) {
    const filler = path.join(dir, 'filler');
    const chunk = Buffer.alloc(1 << 20);
    const fd = fs.openSync(filler, 'w');
    try {
        for (;;) fs.writeSync(fd, chunk);
    } catch (err) {
        if (err.code !== 'ENOSPC') throw err;
    } finally {
        fs.closeSync(fd);
    }
    return filler;
}

// A browser whose profile lies on a 64 MB tmpfs in the work folder, for
// FN(browser, { fill, free }): fill() fills that disk, free() makes room
// again. Null where this process cannot mount one.
async function onSmallDisk(fn) {
    const disk = fs.mkdtempSync(path.join(work, 'small-disk-'));
    try {
        execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=64m', 'tmpfs', disk], { stdio: 'ignore' });
    } catch {
        return null;
    }
    let filler = null;
    try {
        const b = await h.launchBrowser(disk);
        try {
            await fn(b, { fill: async () => (filler = fillDisk(disk)), free: async () => fs.unlinkSync(filler) });
        } finally {
            await b.context.close();
        }
    } finally {
        execFileSync('umount', ['-l', disk]);
    }
    return true;
}

// Elsewhere, what Chromium does with the page's IndexedDB once its disk is
// full, done in the page: a write is never answered, and its transaction
// never ends.
function unansweredWritesWhileFull() {
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
        if (!(window.diskFull && mode === 'readwrite')) return transaction.call(this, stores, mode, ...rest);
        const unanswered = () => ({});
        return { objectStore: () => ({ put: unanswered, delete: unanswered }) };
    };
}

async function withEmulatedFullDisk(fn) {
    const b = await h.launchBrowser(work);
    try {
        await b.context.addInitScript(unansweredWritesWhileFull);
        const full = (on) => () => b.page.evaluate((v) => (window.diskFull = v), on);
        await fn(b, { fill: full(true), free: full(false) });
    } finally {
        await b.context.close();
    }
}

test('a browser storage that fills up while the page runs: the editor goes on, Messages says so, and the work is stored once there is room', async () => {
    const check = async (b, disk) => {
        const page = b.page;
        await h.openEditor(page, site.url);
        await disk.fill();
        const steps = [`click ${switchSample}`, 'drag 30 30 200 100', `click ${saveButton}`, 'type full', 'key 13', 'expect', 'key 32',
            `click ${switchSample}`, 'expect'];
        await play(page, 'storage-full', steps);
        // A file system that is full may still take a small write into the
        // unused end of a page a file already has, so the browser's first
        // writes can succeed; the editor keeps writing while work goes on,
        // and one of them meets the full disk. The note comes once a write
        // has waited out its limit.
        const noted = () =>
            page.evaluate(() => /could not store your work/.test(document.getElementById('message-lines').innerText));
        for (let round = 0; round < 40 && !(await noted()); ++round) {
            await play(page, `storage-full-more-${round}`, [`click ${switchSample}`, `drag 30 30 ${100 + 5 * round} 200`]);
            for (let wait = 0; wait < 16 && !(await noted()); ++wait) await new Promise((r) => setTimeout(r, 250));
        }
        assert.ok(await noted(), 'Messages says the work could not be stored');
        await disk.free();
        await page.waitForFunction(() => /took your work again/.test(document.getElementById('message-lines').innerText), null, {
            timeout: 30000,
            polling: 250,
        });
        await page.reload();
        await h.waitForRunning(page);
        assert.equal((await downloadBytes(page, 'full')).toString('latin1'), '6 200 100 0\n');
    };
    if (!(await onSmallDisk(check))) await withEmulatedFullDisk(check);
});

test('a quick click and a quick drag land as by a slow hand', async () => {
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        await play(page, 'quick', [
            `quick click ${switchSample}`, 'quick drag 30 30 200 100', 'expect',
            `quick click ${ledSample}`, 'quick drag 20 30 125 95', 'expect',
            `quick click ${runButton}`, 'quick click 200 100', 'expect',
        ]);
    });
});

test('a press and its release in one task of the page are a click, not lost', async () => {
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        const hand = new h.Hand(page);
        const [x, y] = await hand.point(...switchSample.split(' ').map(Number));
        // Both events are dispatched before the program can poll once.
        await page.evaluate(([x, y]) => {
            const c = document.getElementById('screen');
            const at = { clientX: x, clientY: y, pointerId: 1, pointerType: 'mouse', isPrimary: true, bubbles: true };
            c.dispatchEvent(new PointerEvent('pointermove', { ...at, buttons: 0 }));
            c.dispatchEvent(new PointerEvent('pointerdown', { ...at, button: 0, buttons: 1 }));
            c.dispatchEvent(new PointerEvent('pointerup', { ...at, button: 0, buttons: 0 }));
        }, [x, y]);
        await expectAfter(page, 'one-task-click', [`click ${switchSample}`]);
    });
});

test('a touch and a pen work as the left button, a finger held still before it moves included', async () => {
    await withBrowser(
        async (page) => {
            await h.openEditor(page, site.url);
            const hand = new h.Hand(page);
            const cdp = await page.context().newCDPSession(page);
            const at = async (x, y) => {
                const [px, py] = await hand.point(x, y);
                return { x: px, y: py };
            };
            const touch = async (type, x, y) => {
                await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [await at(x, y)] });
                await h.sleep(h.stepPauseMs);
            };
            const pen = async (type, x, y) => {
                const p = await at(x, y);
                await cdp.send('Input.dispatchMouseEvent', {
                    type, ...p, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1, pointerType: 'pen',
                });
                await h.sleep(h.stepPauseMs);
            };
            // The kinds of pointer the canvas saw press it.
            await page.evaluate(() => {
                window.pressedBy = new Set();
                document.getElementById('screen').addEventListener('pointerdown', (e) => window.pressedBy.add(e.pointerType));
            });
            // A tap on the switch sample, then the new switch dragged by a
            // finger that rests a while before it moves.
            const [sx, sy] = switchSample.split(' ').map(Number);
            await touch('touchStart', sx, sy);
            await touch('touchEnd');
            await touch('touchStart', 30, 30);
            await h.sleep(1500);
            for (const [x, y] of [[70, 50], [120, 70], [160, 85], [200, 100]]) await touch('touchMove', x, y);
            await touch('touchEnd');
            // The LED sample by a pen's tap, the LED dragged by the pen.
            const [lx, ly] = ledSample.split(' ').map(Number);
            await pen('mousePressed', lx, ly);
            await pen('mouseReleased', lx, ly);
            await pen('mousePressed', 20, 30);
            for (const [x, y] of [[60, 50], [90, 70], [125, 95]]) await pen('mouseMoved', x, y);
            await pen('mouseReleased', 125, 95);
            assert.deepEqual(await page.evaluate(() => [...window.pressedBy].sort()), ['pen', 'touch']);
            await expectAfter(page, 'touch-and-pen', [
                `click ${switchSample}`, 'drag 30 30 200 100', `click ${ledSample}`, 'drag 20 30 125 95',
            ]);
        },
        { hasTouch: true },
    );
});

test('an upload is listed under the name it got and opens; a second under that name replaces only when agreed', async () => {
    const halfAdder = fs.readFileSync(path.join(site.dir, 'examples', 'half-adder'));
    const other = '4 100 100 1\n';
    const dir = path.join(work, 'uploads');
    fs.mkdirSync(dir, { recursive: true });
    const long = path.join(dir, 'half-adder-exercise');
    fs.writeFileSync(long, halfAdder);
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        await uploadFiles(page, long);
        await page.waitForFunction(() => document.getElementById('upload-result').innerText.includes('Stored'));
        assert.match(await page.innerText('#upload-result'), /Stored .*"half-add"\./);
        assert.ok((await listedNames(page)).includes('half-add'));
        await play(page, 'upload-open', [`click ${openButton}`, 'type half-add', 'key 13', 'expect'], {
            files: { 'half-add': halfAdder },
        });

        fs.writeFileSync(long, other);
        for (const agree of [false, true]) {
            let asked = 0;
            const answer = (d) => {
                ++asked;
                return agree ? d.accept() : d.dismiss();
            };
            page.once('dialog', answer);
            await page.evaluate(() => (document.getElementById('upload-result').innerText = ''));
            await uploadFiles(page, long);
            await page.waitForFunction(() => document.getElementById('upload-result').innerText !== '');
            assert.equal(asked, 1, 'the page asks before replacing');
            assert.match(await page.innerText('#upload-result'), agree ? /Stored .*"half-add"\./ : /Not replaced: "half-add"/);
            const bytes = (await downloadBytes(page, 'half-add')).toString('latin1');
            assert.equal(bytes, agree ? other : halfAdder.toString('latin1'));
        }
    });
});

test('?open= loads an exercise from the site as the command line does; a missing one is reported so', async () => {
    const example = path.join(site.dir, 'examples', 'half-adder');
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url, '?open=examples/half-adder');
        await play(page, 'open-existing', ['expect'], { args: [example] });
        // The missing one is shown in the message box; a key and the next is loaded.
        await h.openEditor(page, site.url, '?open=no-such-file&open=examples/half-adder');
        await play(page, 'open-missing', ['expect', 'key 32', 'expect'], { args: ['no-such-file', example] });
        // A name that is not valid percent-encoding, and a file of another
        // site (the same server under another name), are refused as missing
        // files are, and the page goes on to the next.
        const foreign = new URL('examples/half-adder', site.url.replace('127.0.0.1', 'localhost')).href;
        await h.openEditor(page, site.url, `?open=%25zz&open=${encodeURIComponent(foreign)}&open=examples/half-adder`);
        await play(page, 'open-refused', ['expect', 'key 32', 'expect', 'key 32', 'expect'], {
            args: ['no-such-file', 'no-such-file', example],
        });
    });
});

test('a second tab waits until the first is closed, so neither drops what the other saved', async () => {
    await withBrowser(async (first, b) => {
        await h.openEditor(first, site.url);
        await play(first, 'first-tab', [`click ${switchSample}`, `click ${saveButton}`, 'type first', 'key 13', 'expect']);
        const second = await b.context.newPage();
        await second.goto(site.url + 'index.html');
        await second.waitForSelector('#storage-note:not([hidden])', { timeout: 5000 });
        assert.match(await second.innerText('#storage-note'), /open in another tab/);
        assert.equal(await second.evaluate(() => window.logicpad.frames), 0, 'nothing runs in the second tab yet');
        await first.close();
        await second.waitForFunction(() => window.logicpad.frames > 0, null, { timeout: 10000 });
        assert.ok(await second.isHidden('#storage-note'));
        await second.waitForSelector('#files li[data-name="first"]', { timeout: 5000 });
        await play(second, 'second-tab', ['expect']);
    });
});

test('Esc outside a dialog leaves the editor running and in a dialog cancels it; a stopped editor is dimmed and starts again on request', async () => {
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        const hand = new h.Hand(page);
        // Pressed to clear a selection: nothing ends, nothing changes.
        const selected = [`click ${switchSample}`, 'drag 30 30 200 100', 'drag 150 60 250 140'];
        await play(page, 'esc-kept', selected, { hand });
        await page.keyboard.press('Escape');
        await h.sleep(500);
        assert.equal(await page.evaluate(() => window.logicpad.state), 'running');
        assert.doesNotMatch(await visibleText(page), /ended/);
        await expectAfter(page, 'esc-kept', selected);
        // In a dialog Esc cancels it, as the headless editor's Esc does
        // (a click on the status line after it, as the touch tests make).
        const cancelled = [`click ${andSample}`, 'key 27', 'click 500 470'];
        for (const step of cancelled) await hand.step(step);
        await expectAfter(page, 'esc-dialog', [...selected, ...cancelled]);
        const opacity = () => page.$eval('#screen', (c) => Number(getComputedStyle(c).opacity));
        assert.equal(await opacity(), 1);
        await page.evaluate(() => window.logicpad.testThrow());
        await page.waitForFunction(() => window.logicpad.state === 'error', null, { timeout: 5000 });
        assert.ok((await opacity()) < 0.5, 'a stopped editor is dimmed');
        assert.ok(await page.isVisible('#restart'), 'a way to start again is shown');
        await page.click('#restart');
        await h.waitForRunning(page);
        assert.equal(await opacity(), 1);
        // The switch left unsaved is offered back, as after any stop.
        await page.waitForFunction(() => window.logicpad.waiting === 'yesNo');
    });
});

test('Save picture downloads the screen as a PNG, each screen pixel the whole scale of the canvas', async () => {
    for (const options of [{ viewport: { width: 1400, height: 900 } }, { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 }]) {
        await withBrowser(async (page) => {
            await h.openEditor(page, site.url);
            await play(page, 'picture', [`click ${switchSample}`, 'drag 30 30 200 100', 'expect']);
            const scale = Math.max(1, Math.round(await page.evaluate(() => window.logicpad.canvasScale)));
            await page.locator('#save-picture').scrollIntoViewIfNeeded();
            const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-picture')]);
            assert.equal(download.suggestedFilename(), 'logicpad.png');
            const file = await download.path();
            const size = require('node:child_process').execFileSync('identify', ['-format', '%w %h', file], { encoding: 'latin1' });
            assert.equal(size, `${640 * scale} ${480 * scale}`);
            const rgb = h.pngToRgb(file);
            const canvas = await h.canvasPixels(page);
            let wrong = 0;
            for (let y = 0; y < 480 * scale; y += 7)
                for (let x = 0; x < 640 * scale; x += 5) {
                    const i = 3 * (y * 640 * scale + x), j = 4 * (Math.floor(y / scale) * 640 + Math.floor(x / scale));
                    if (rgb[i] !== canvas[j] || rgb[i + 1] !== canvas[j + 1] || rgb[i + 2] !== canvas[j + 2]) ++wrong;
                }
            assert.equal(wrong, 0, `scale ${scale}`);
        }, options);
    }
});

test('keys the editor reads do not scroll the page while the canvas has the keyboard', async () => {
    await withBrowser(async (page) => {
        // A window too small for the screen, so that there is something to scroll.
        await page.setViewportSize({ width: 500, height: 400 });
        await h.openEditor(page, site.url);
        const scrolled = () =>
            page.evaluate(() => {
                const all = [document.scrollingElement, ...document.querySelectorAll('*')];
                return all.filter((e) => e && (e.scrollTop || e.scrollLeft)).length;
            });
        const scrollable = await page.evaluate(
            () =>
                document.scrollingElement.scrollHeight > document.scrollingElement.clientHeight + 10 ||
                [...document.querySelectorAll('*')].some((e) => e.scrollHeight > e.clientHeight + 10 && getComputedStyle(e).overflowY !== 'visible' && getComputedStyle(e).overflowY !== 'hidden'),
        );
        assert.ok(scrollable, 'the page can be scrolled at this size');
        for (const key of [' ', 'ArrowDown', 'PageDown', 'End', 'ArrowRight']) await page.keyboard.press(key);
        await h.sleep(200);
        assert.equal(await scrolled(), 0);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
        // The keys the editor does not read stay the browser's: Tab moves on to
        // the page's controls, F5 and Ctrl+R reload.
        const keptByTheCanvas = await page.evaluate(() =>
            [{ key: 'Tab' }, { key: 'F5' }, { key: 'F12' }, { key: 'r', ctrlKey: true }, { key: 'ArrowDown' }].map(
                (k) => !document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { ...k, cancelable: true })),
            ),
        );
        assert.deepEqual(keptByTheCanvas, [false, false, false, false, true]);
    });
});

test('an error thrown in the program is shown on the page', async () => {
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        assert.doesNotMatch(await visibleText(page), /error/);
        await page.evaluate(() => window.logicpad.testThrow());
        await page.waitForFunction(() => window.logicpad.state === 'error', null, { timeout: 5000 });
        assert.match(await page.innerText('#status'), /^logicpad stopped with an error:\s*\S/);
        assert.ok(await page.isVisible('#status'));
        assert.ok(await page.isVisible('#restart'));
    });
});

test("a fault in any of the page's own scripts is said beside the files; one in the program's stops it", async () => {
    // Each breaks one side's code where a listener then runs into it: a
    // touch key calls the contract (contract.js) with a key function that is
    // not one, a key on the canvas pushes into the back end's queue
    // (logicpad.js) that is gone.
    const cases = [
        { where: 'a page module', breakIt: () => { Module.lpKey = 1; }, act: () => document.getElementById('key-delete').click(),
            state: 'running', said: '#files-message', text: /^Could not the page: .*not a function/ },
        { where: 'the program', breakIt: () => { Module.lpWeb.events = null; },
            act: () => document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { key: 'a', cancelable: true })),
            state: 'error', said: '#status', text: /^logicpad stopped with an error:\s*\S/ },
    ];
    for (const c of cases) {
        await withBrowser(async (page) => {
            await h.openEditor(page, site.url);
            await page.evaluate(c.breakIt);
            await page.evaluate(c.act);
            await page.waitForSelector(c.said + ':visible', { timeout: 5000 });
            assert.match(await page.innerText(c.said), c.text, c.where);
            assert.equal(await page.evaluate(() => window.logicpad.state), c.state, c.where);
        });
    }
});

// A fixed pseudo-random byte sequence, the same on every run.
function junk(length, seed) {
    const b = Buffer.alloc(length);
    let s = seed;
    for (let i = 0; i < length; ++i) {
        s = (s * 1103515245 + 12345) >>> 0;
        b[i] = s >>> 24;
    }
    return b;
}

// About 10 MB of well-formed records of every kind but the wire, far more
// than the circuit can hold.
function bigCircuit() {
    const lines = [];
    let size = 0;
    for (let i = 0; size < 10 << 20; ++i) {
        const kind = i % 7;
        const line = `${kind} ${20 + ((i * 35) % 500)} ${20 + ((i * 55) % 400)} ${kind < 4 ? 2 + (i % 3) : 1}\n`;
        lines.push(line);
        size += line.length;
    }
    return lines.join('');
}

test('a binary, an empty and a 10 MB upload open with the messages of the native editor, never freezing the page', async () => {
    const files = { binary: junk(64 << 10, 7), empty: Buffer.alloc(0), big10mb: Buffer.from(bigCircuit()) };
    const dir = path.join(work, 'bad-uploads');
    fs.mkdirSync(dir, { recursive: true });
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        // The longest task the page runs from here on; a busy task of its
        // own first shows that the watch sees one.
        await page.evaluate(async () => {
            window.longestTask = 0;
            new PerformanceObserver((list) => {
                for (const e of list.getEntries()) window.longestTask = Math.max(window.longestTask, e.duration);
            }).observe({ type: 'longtask' });
            await new Promise((resolve) =>
                setTimeout(() => {
                    for (const end = performance.now() + 200; performance.now() < end; );
                    resolve();
                }),
            );
        });
        await page.waitForFunction(() => window.longestTask >= 200);
        await page.evaluate(() => (window.longestTask = 0));
        await uploadFiles(page, Object.keys(files).map((n) => path.join(dir, n)));
        await page.waitForFunction(
            (n) => (document.getElementById('upload-result').innerText.match(/Stored/g) || []).length === n,
            Object.keys(files).length,
            { timeout: 20000 },
        );
        const steps = [];
        // After each Open a key: it closes a message box if one is shown and
        // is read and dropped otherwise.
        for (const name of Object.keys(files)) steps.push(`click ${openButton}`, `type ${name}`, 'key 13', 'expect', 'key 32', 'expect');
        await play(page, 'bad-uploads', steps, { files });
        const longest = await page.evaluate(() => window.longestTask);
        console.log(`# longest task of the page while uploading and opening: ${Math.round(longest)} ms`);
        assert.ok(longest < 1000, `the page froze for ${Math.round(longest)} ms`);
    });
});
