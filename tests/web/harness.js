// The pieces the browser tests and the browser benchmark share: a local
// server for a copy of the site, Chromium with a profile of its own, the
// canvas read back pixel by pixel, the headless editor's snap of the same
// steps, a person's hand on the page, and the processor time of the
// browser's processes.
//
// Everything written goes into the work folder the caller names (the
// browser's profile, the downloads, the replays, the site's copy); Chromium
// is found on PATH or through LOGICPAD_CHROMIUM.
'use strict';

const { chromium } = require('playwright-core');
const { execFileSync, spawn } = require('node:child_process');
const os = require('node:os');
const fs = require('node:fs');
const path = require('node:path');

const screenWidth = 640;
const screenHeight = 480;
// A person is never quicker than this between two steps of a gesture.
const stepPauseMs = 50;
// How long a frame may take to reach the canvas after the input that drew it.
const frameWaitMs = 5000;
// A browser window large enough for the canvas at scale 2.
const viewport = { width: 1280, height: 1024 };

// Flags that keep Chromium from talking to the network or doing work of its
// own in the background, which would spoil both the tests and the figures.
const chromiumArgs = [
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
];

function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

function findOnPath(name) {
    for (const dir of (process.env.PATH || '').split(':')) {
        const p = path.join(dir || '.', name);
        try {
            fs.accessSync(p, fs.constants.X_OK);
            return p;
        } catch {}
    }
    return null;
}

function chromiumPath() {
    const p = process.env.LOGICPAD_CHROMIUM || findOnPath('chromium');
    if (!p) throw new Error('no chromium on PATH (or set LOGICPAD_CHROMIUM)');
    return p;
}

// --- The site, served from a copy in the work folder, so that fixtures can
// sit beside index.html and ?open= can name them.

function copySite(siteDir, workDir) {
    const dest = path.join(workDir, 'site');
    fs.cpSync(siteDir, dest, { recursive: true });
    return dest;
}

// Starts `python3 -m http.server` on a port it picks itself and resolves with
// { url, requests, stop() } once it says where it listens; REQUESTS
// fills with the path of each request the server logs.
function serve(dir) {
    return new Promise((resolve, reject) => {
        const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir], {
            stdio: ['ignore', 'pipe', 'pipe'],
        });
        let out = '';
        const timer = setTimeout(() => fail(new Error('the web server did not start: ' + out)), 10000);
        function fail(e) {
            clearTimeout(timer);
            server.kill();
            reject(e);
        }
        server.on('error', fail);
        server.on('exit', (code) => fail(new Error(`the web server ended (status ${code}): ${out}`)));
        // The request log: the path (with its query) of every request, as
        // the server was asked for it.
        const requests = [];
        let log = '';
        server.stderr.on('data', (d) => {
            log += d;
            const lines = log.split('\n');
            log = lines.pop();
            for (const line of lines) {
                const m = /"[A-Z]+ (\S+) HTTP\/[\d.]+"/.exec(line);
                if (m) requests.push(m[1]);
            }
        });
        server.stdout.on('data', (d) => {
            out += d;
            const m = /port (\d+)/.exec(out);
            if (m) {
                clearTimeout(timer);
                server.removeAllListeners('exit');
                resolve({
                    url: `http://127.0.0.1:${m[1]}/`,
                    requests,
                    stop: () => server.kill(),
                });
            }
        });
    });
}

// --- Chromium, each launch with a fresh profile folder of its own.

// OPTIONS go to Playwright's launch (hasTouch, for one).
async function launchBrowser(workDir, options = {}) {
    // Named afresh, so that no test file's browser finds another's profile.
    const profile = fs.mkdtempSync(path.join(workDir, 'profile-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath(),
        headless: true,
        args: chromiumArgs,
        viewport,
        acceptDownloads: true,
        downloadsPath: path.join(workDir, 'downloads'),
        ...options,
    });
    // A step that cannot happen fails in seconds, not in Playwright's 30.
    context.setDefaultTimeout(10000);
    const page = context.pages()[0] || (await context.newPage());
    return { context, page, profile };
}

// --- The page.

// Opens the site (with a query such as "?open=x") and waits until the editor
// has entered its main and put its first frame on the canvas.
async function openEditor(page, siteUrl, query = '') {
    await page.goto(siteUrl + 'index.html' + query);
    await waitForRunning(page);
}

async function waitForRunning(page) {
    await page.waitForFunction(() => window.logicpad && window.logicpad.state !== 'starting', null, {
        timeout: 20000,
    });
    const state = await page.evaluate(() => window.logicpad.state);
    if (state !== 'running') {
        const status = await page.evaluate(() => document.getElementById('status')?.innerText);
        throw new Error(`the editor is ${state}, not running: ${status}`);
    }
    await page.waitForFunction(() => window.logicpad.frames > 0, null, { timeout: frameWaitMs });
}

// The canvas's pixels as RGBA bytes.
async function canvasPixels(page) {
    const b64 = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);
    });
    return Buffer.from(b64, 'base64');
}

// RGB bytes of a PNG, through ImageMagick.
function pngToRgb(file) {
    return execFileSync('convert', [file, '-depth', '8', 'RGB:-'], { maxBuffer: 64 << 20 });
}

// Pixels of the canvas (RGBA) that differ from EXPECTED (RGB) or are not
// opaque: { count, first: [x, y, canvas colour, expected colour] }.
function differences(rgba, rgb) {
    let count = 0;
    let first = null;
    const hex = (b, i, n) => [...b.subarray(i, i + n)].map((v) => v.toString(16).padStart(2, '0')).join('');
    for (let p = 0; p < screenWidth * screenHeight; ++p) {
        const a = p * 4;
        const e = p * 3;
        if (rgba[a] !== rgb[e] || rgba[a + 1] !== rgb[e + 1] || rgba[a + 2] !== rgb[e + 2] || rgba[a + 3] !== 255) {
            if (!first) first = [p % screenWidth, Math.floor(p / screenWidth), hex(rgba, a, 4), hex(rgb, e, 3)];
            ++count;
        }
    }
    return { count, first };
}

// Waits until the canvas shows EXPECTED.png pixel for pixel; on a mismatch
// both pictures are kept in KEEPDIR.
async function expectCanvasShows(page, expectedPng, keepDir) {
    if (rgbSizeWrong(expectedPng)) throw new Error(`${expectedPng} is not ${screenWidth} x ${screenHeight}`);
    const rgb = pngToRgb(expectedPng);
    const deadline = Date.now() + frameWaitMs;
    let diff;
    for (;;) {
        diff = differences(await canvasPixels(page), rgb);
        if (diff.count === 0) return;
        if (Date.now() > deadline) break;
        await sleep(100);
    }
    fs.mkdirSync(keepDir, { recursive: true });
    fs.copyFileSync(expectedPng, path.join(keepDir, 'expected.png'));
    const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    fs.writeFileSync(path.join(keepDir, 'canvas.png'), Buffer.from(url.split(',')[1], 'base64'));
    const [x, y, got, want] = diff.first;
    throw new Error(
        `the canvas differs from the headless screen in ${diff.count} pixels, the first at (${x}, ${y}): ` +
            `${got} (RGBA) for ${want} (pictures in ${keepDir})`,
    );
}

function rgbSizeWrong(png) {
    const b = fs.readFileSync(png);
    return b.readUInt32BE(16) !== screenWidth || b.readUInt32BE(20) !== screenHeight;
}

// --- The headless editor.

// Runs `logicpad-tool replay` over STEPS in the folder DIR with FILES loaded
// at start-up (paths as given, relative to DIR) and writes the screen after
// the last step to OUT. Each replay has a state folder of its own, so that
// no circuit an earlier one left unsaved is offered back to it.
function headlessSnap(tool, dir, steps, out, files = []) {
    fs.mkdirSync(dir, { recursive: true });
    const script = path.join(dir, '.snap-script');
    fs.writeFileSync(script, [...steps, `snap ${out}`].join('\n') + '\n');
    const state = fs.mkdtempSync(path.join(os.tmpdir(), 'replay-state-'));
    try {
        execFileSync(tool, ['replay', script, ...files], {
            cwd: dir,
            stdio: ['ignore', 'ignore', 'inherit'],
            env: { ...process.env, XDG_STATE_HOME: state },
        });
    } finally {
        fs.rmSync(state, { recursive: true, force: true });
    }
    fs.unlinkSync(script);
}

// --- A person's hand on the canvas, in screen pixels of the 640 x 480
// screen. Steps are those of the replay scripts, so that one list of steps
// can be played both here and headless.

class Hand {
    constructor(page) {
        this.page = page;
        this.rect = null;
    }

    // Page coordinates of the middle of screen pixel (X, Y).
    async point(x, y) {
        if (!this.rect)
            this.rect = await this.page.evaluate(() => {
                const r = document.getElementById('screen').getBoundingClientRect();
                return { left: r.left, top: r.top, width: r.width, height: r.height };
            });
        const sx = this.rect.width / screenWidth;
        const sy = this.rect.height / screenHeight;
        return [this.rect.left + (x + 0.5) * sx, this.rect.top + (y + 0.5) * sy];
    }

    async pause() {
        await sleep(stepPauseMs);
    }

    async move(x, y) {
        const [px, py] = await this.point(x, y);
        await this.page.mouse.move(px, py);
        await this.pause();
    }

    async down() {
        await this.page.mouse.down();
        await this.pause();
    }

    async up() {
        await this.page.mouse.up();
        await this.pause();
    }

    async click(x, y) {
        await this.move(x, y);
        await this.down();
        await this.up();
    }

    // Presses at (X1, Y1), moves to (X2, Y2) in a few steps, releases there.
    async drag(x1, y1, x2, y2) {
        await this.move(x1, y1);
        await this.down();
        for (let i = 1; i <= 3; ++i) await this.move(x1 + Math.trunc(((x2 - x1) * i) / 4), y1 + Math.trunc(((y2 - y1) * i) / 4));
        await this.move(x2, y2);
        await this.up();
    }

    // A click or a drag by a quick hand: every event of it sent at once,
    // none waiting for the one before, so that they may reach the program
    // in a single batch.
    async quick(verb, ...n) {
        const mouse = this.page.mouse;
        if (verb === 'click') {
            const [px, py] = await this.point(n[0], n[1]);
            await Promise.all([mouse.move(px, py), mouse.down(), mouse.up()]);
        } else if (verb === 'drag') {
            const [ax, ay] = await this.point(n[0], n[1]);
            const [bx, by] = await this.point(n[2], n[3]);
            await Promise.all([mouse.move(ax, ay), mouse.down(), mouse.move(bx, by), mouse.up()]);
        } else {
            throw new Error(`no quick hand for '${verb}'`);
        }
        await this.pause();
    }

    async type(text) {
        await this.page.keyboard.type(text, { delay: 60 });
        await this.pause();
    }

    // Keys by the codes the program reads, pressed as the keys that give them.
    async key(codes) {
        const name = keyNames[codes];
        if (!name) throw new Error(`no key gives the codes ${codes}`);
        await this.page.keyboard.press(name);
        await this.pause();
    }

    // One step of a replay script.
    async step(line) {
        const [verb, ...rest] = line.split(' ');
        const n = rest.map(Number);
        switch (verb) {
            case 'move': return this.move(n[0], n[1]);
            case 'down': return this.down();
            case 'up': return this.up();
            case 'click': return this.click(n[0], n[1]);
            case 'drag': return this.drag(n[0], n[1], n[2], n[3]);
            case 'type': return this.type(rest.join(' '));
            case 'key': return this.key(rest.join(' '));
            case 'quick': return this.quick(rest[0], ...n.slice(1));
            default: throw new Error(`no hand for the step '${line}'`);
        }
    }
}

const keyNames = { 13: 'Enter', 27: 'Escape', 8: 'Backspace', 32: ' ', '0 83': 'Delete', 9: 'Tab', 84: 'T', 86: 'V' };

// --- A hand with nothing but a finger, as on a tablet or a phone: taps and
// drags as touch events (through the DevTools protocol, as a touch screen
// gives them), the page's own controls tapped, and text typed into the
// page's field as a device's keyboard gives it (text inserted, no key
// events). Steps are those of the replay scripts; a key step is answered
// the way a person without a keyboard answers it.

// The tab that opens the part of the side panel holding SELECTOR, when the
// panel is behind tabs and that part is not open; else null.
async function sideTabFor(page, selector) {
    const part = await page.evaluate((sel) => {
        const el = document.querySelector(sel);
        if (!el || !document.body.classList.contains('tabbed') || !document.getElementById('side').contains(el)) return null;
        const tab = [...document.querySelectorAll('#side-tabs button')].find((b) => document.getElementById(b.dataset.part).contains(el));
        return tab && tab.getAttribute('aria-expanded') !== 'true' ? tab.dataset.part : null;
    }, selector);
    return part && `#side-tabs button[data-part="${part}"]`;
}

class Finger {
    constructor(page, cdp) {
        this.page = page;
        this.cdp = cdp;
    }

    // Page coordinates of the middle of screen pixel (X, Y), looked up
    // anew each time: the page may have moved to show a field.
    async point(x, y) {
        const r = await this.page.evaluate(() => {
            const b = document.getElementById('screen').getBoundingClientRect();
            return { left: b.left, top: b.top, width: b.width, height: b.height };
        });
        return { x: r.left + ((x + 0.5) * r.width) / screenWidth, y: r.top + ((y + 0.5) * r.height) / screenHeight };
    }

    async touch(type, at) {
        await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [at] });
        await sleep(stepPauseMs);
    }

    async tap(x, y) {
        const at = await this.point(x, y);
        await this.touch('touchStart', at);
        await this.touch('touchEnd');
    }

    async drag(x1, y1, x2, y2) {
        await this.touch('touchStart', await this.point(x1, y1));
        for (let i = 1; i <= 4; ++i)
            await this.touch('touchMove', await this.point(x1 + Math.trunc(((x2 - x1) * i) / 4), y1 + Math.trunc(((y2 - y1) * i) / 4)));
        await this.touch('touchEnd');
    }

    // A tap on the middle of one of the page's elements, scrolled to first
    // as a finger would swipe to it, and its part of the side panel opened
    // by its tab first where the panel is behind tabs.
    async tapOn(selector) {
        const tab = await sideTabFor(this.page, selector);
        if (tab) await this.tapOn(tab);
        await this.page.locator(selector).scrollIntoViewIfNeeded();
        const box = await this.page.locator(selector).boundingBox();
        if (!box) throw new Error(`${selector} is not on show`);
        await this.touch('touchStart', { x: box.x + box.width / 2, y: box.y + box.height / 2 });
        await this.touch('touchEnd');
    }

    // Into the dialog's field, as a device's keyboard types: tapped first.
    // Outside a dialog, N and K are their touch keys.
    async type(text) {
        const touchKey = { N: '#key-name', K: '#key-check' }[text];
        if (touchKey && !(await this.page.isVisible('#answer-text'))) return this.tapOn(touchKey);
        await this.page.waitForSelector('#answer-text:visible');
        await this.tapOn('#answer-text');
        for (const c of text) {
            await this.cdp.send('Input.insertText', { text: c });
            await sleep(20);
        }
        await sleep(stepPauseMs);
    }

    // Enter is the OK button, Esc its Cancel, and to a question Y and N are
    // its two named answers; any other key, which only a message box waits for, is
    // a tap on the canvas.
    async key(codes) {
        if (codes === '13') return this.tapOn('#answer-ok');
        if (codes === '27') return this.tapOn('#answer-cancel');
        if (codes === '121') return this.tapOn('#answer-yes');
        if (codes === '110') return this.tapOn('#answer-no');
        if (codes === '18') return this.tapOn('#key-kept');
        if (codes === '19') return this.tapOn('#key-save-as');
        if (codes === '0 83') return this.tapOn('#key-delete');
        if (codes === '26') return this.tapOn('#key-undo');
        if (codes === '25') return this.tapOn('#key-redo');
        if (codes === '9') return this.tapOn('#key-page');
        if (codes === '84') return this.tapOn('#key-clock');
        if (codes === '86') return this.tapOn('#key-levels');
        return this.tap(screenWidth / 2, screenHeight / 2);
    }

    async step(line) {
        const [verb, ...rest] = line.split(' ');
        const n = rest.map(Number);
        switch (verb) {
            case 'click': return this.tap(n[0], n[1]);
            case 'drag': return this.drag(n[0], n[1], n[2], n[3]);
            case 'type': return this.type(rest.join(' '));
            case 'key': return this.key(rest.join(' '));
            default: throw new Error(`no finger for the step '${line}'`);
        }
    }
}

// --- Processor time of a process and all its descendants, from /proc.

function readStat(pid) {
    try {
        const s = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
        const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
        // after the name: state is field 3, ppid 4, utime 14, stime 15
        return { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) };
    } catch {
        return null; // gone meanwhile
    }
}

// Processor ticks (user and system) by process id, for ROOT and everything
// started under it.
function treeTicks(root) {
    const stats = new Map();
    for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        const s = readStat(name);
        if (s) stats.set(Number(name), s);
    }
    const result = new Map();
    const queue = [root];
    while (queue.length) {
        const pid = queue.shift();
        if (!stats.has(pid)) continue;
        result.set(pid, stats.get(pid).ticks);
        for (const [child, s] of stats) if (s.ppid === pid) queue.push(child);
    }
    return result;
}

// The process id of the browser launched with PROFILE: a child of this
// process whose command line names that profile folder.
function browserPid(profile) {
    for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        const s = readStat(name);
        if (!s || s.ppid !== process.pid) continue;
        try {
            if (fs.readFileSync(`/proc/${name}/cmdline`, 'utf8').includes(`--user-data-dir=${profile}`)) return Number(name);
        } catch {}
    }
    throw new Error('cannot find the browser process');
}

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());

// Chromium's name for the kind of one of its processes ("browser" for the
// first one).
function processKind(pid) {
    try {
        const m = /--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
        return m ? m[1] : 'browser';
    } catch {
        return 'gone';
    }
}

// Percent of one core used by ROOT's process tree over SECONDS, in all and
// by kind of process: processes alive at both ends count their difference,
// those started meanwhile all their time.
async function treeCpuPercent(root, seconds) {
    const a = treeTicks(root);
    const t0 = process.hrtime.bigint();
    await sleep(seconds * 1000);
    const b = treeTicks(root);
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    const percent = (ticks) => (100 * ticks) / ticksPerSecond / wall;
    let ticks = 0;
    const byKind = {};
    for (const [pid, t] of b) {
        const d = t - (a.get(pid) || 0);
        ticks += d;
        const kind = processKind(pid);
        byKind[kind] = (byKind[kind] || 0) + percent(d);
    }
    return { percent: percent(ticks), byKind, wall, processes: b.size };
}

module.exports = {
    screenWidth,
    screenHeight,
    stepPauseMs,
    frameWaitMs,
    sleep,
    copySite,
    serve,
    launchBrowser,
    openEditor,
    waitForRunning,
    canvasPixels,
    pngToRgb,
    sideTabFor,
    expectCanvasShows,
    headlessSnap,
    Hand,
    Finger,
    browserPid,
    treeCpuPercent,
};
