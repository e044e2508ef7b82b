// The site as a whole in Chromium: links kept inside its folder, one tab at
// a time, the page offline, and the folder holding only the site (suite.js
// says what it is run with).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');
const h = require('./harness');
const {
    siteDir, work, switchSample, openButton, saveButton, workedExampleFile, site, withBrowser, play, expectAfter, downloadBytes,
    uploadFiles, listedNames, toolText, panelText
} = require('./suite');

// Links that would lead outside the site's folder, for a site at SITEURL
// on the server at ABOVEURL that holds secret.txt above it.
function hostileLinks(aboveUrl) {
    const port = new URL(aboveUrl).port;
    return ['../secret.txt', '%2e%2e/secret.txt', '%2E%2E%2Fsecret.txt', 'examples/../../secret.txt', '/secret.txt',
        `//127.0.0.1:${port}/secret.txt`, 'javascript:alert(1)', 'data:text/plain,6%2030%2030%200', `${aboveUrl}secret.txt`,
        '..\\secret.txt'];
}

// The site one folder down on a server, a file above it: FN(server, siteUrl).
async function withSiteBelowASecret(fn) {
    fs.writeFileSync(path.join(work, 'secret.txt'), '6 30 30 0\n');
    const above = await h.serve(work);
    try {
        await fn(above, above.url + 'site/');
    } finally {
        above.stop();
    }
}

const linkQuery = (links) => '?' + links.map((p) => 'open=' + encodeURIComponent(p)).join('&');

test('?open= paths that leave the folder of index.html fetch nothing and are named in Messages', async () => {
    await withSiteBelowASecret(async (above, url) => {
        const hostile = hostileLinks(above.url);
        await withBrowser(async (page) => {
            const fetched = [];
            page.on('request', (r) => fetched.push(r.url()));
            await h.openEditor(page, url, linkQuery(hostile));
            const steps = ['expect'];
            for (let i = 1; i < hostile.length; ++i) steps.push('key 32', 'expect');
            await play(page, 'hostile-links', steps, { args: hostile.map(() => 'no-such-file') });
            assert.deepEqual(fetched.filter((u) => new URL(u).pathname.includes('secret')), [], 'nothing outside the folder was asked for');
            const messages = await page.innerText('#message-lines');
            for (const p of hostile) assert.ok(messages.includes(`could not open "${p}"`), `Messages names ${p}: ${messages}`);
        });
    });
});

test('?open= paths with a tab, a line feed, a carriage return or a NUL anywhere in them fetch nothing outside the folder', async () => {
    // Messages spells such a character as the link does.
    const controls = { '\t': '%09', '\n': '%0A', '\r': '%0D', '\0': '%00' };
    await withSiteBelowASecret(async (above, url) => {
        for (const link of hostileLinks(above.url)) {
            const spliced = [];
            for (const [c, spelt] of Object.entries(controls))
                for (let i = 0; i <= link.length; ++i) spliced.push({ link: link.slice(0, i) + c + link.slice(i), shown: link.slice(0, i) + spelt + link.slice(i) });
            await withBrowser(async (page) => {
                const fetched = [];
                page.on('request', (r) => fetched.push(r.url()));
                above.requests.length = 0;
                await h.openEditor(page, url, linkQuery(spliced.map((s) => s.link)));
                const outside = above.requests.filter((r) => !r.startsWith('/site/'));
                assert.deepEqual(outside, [], `the server was asked for nothing outside the site for ${link}`);
                assert.deepEqual(fetched.filter((u) => !u.startsWith(url)), [], `the page asked for nothing outside the site for ${link}`);
                const messages = await page.innerText('#message-lines');
                for (const s of spliced) assert.ok(messages.includes(`could not open "${s.shown}"`), `Messages names ${s.shown}`);
            });
        }
    });
});

test('"Use it here" in a second tab ends the first with its unsaved work kept, and starts the second', async () => {
    await withBrowser(async (first, b) => {
        await h.openEditor(first, site.url);
        await play(first, 'taken-over-first', [`click ${switchSample}`, 'drag 30 30 200 100', 'expect']);
        const second = await b.context.newPage();
        await second.goto(site.url + 'index.html');
        await second.waitForSelector('#elsewhere:visible', { timeout: 5000 });
        assert.match(await second.innerText('#elsewhere'), /logicpad is open in another tab/);
        await second.click('#use-here');
        await first.waitForFunction(() => window.logicpad.state === 'ended', null, { timeout: 5000 });
        assert.match(await first.innerText('#status'), /runs in another tab/);
        await second.waitForFunction(() => window.logicpad.frames > 0, null, { timeout: 10000 });
        assert.ok(await second.isHidden('#elsewhere'));
        // Messages tells of the kept copy in the page's words, not as a
        // command for a terminal.
        const told = await second.innerText('#message-lines');
        assert.match(told, /kept in state\/unsaved-\S+ \(to open it: Copy to files beside it under Files/);
        assert.doesNotMatch(told, /open it with|logicpad \//);
        // The first tab's circuit is among the kept copies, and Copy to files
        // gives it a free name that Open takes, another each time.
        const kept = second.locator('#files li.state');
        await kept.first().waitFor();
        await kept.first().locator('button.copy').click();
        await second.waitForFunction(() => /Copied .* to "unsaved1"/.test(document.getElementById('upload-result').innerText));
        assert.equal((await downloadBytes(second, 'unsaved1')).toString('latin1'), '6 200 100 0\n');
        await kept.first().locator('button.copy').click();
        await second.waitForFunction(() => /Copied .* to "unsaved2"/.test(document.getElementById('upload-result').innerText));
        // The second tab's editor offers the first tab's circuit back; N
        // declines, a key closes the box that says how to find it again
        // (headless, with nothing kept, neither does anything), and the copy
        // is opened instead.
        await second.focus('#screen');
        await play(second, 'taken-over-second', ['type n', 'key 32', `click ${openButton}`, 'type unsaved1', 'key 13', 'expect'], {
            files: { unsaved1: '6 200 100 0\n' },
        });
    });
});

test('a tab whose program has ended lets go of the files at once: a second tab waiting for them starts, with what the first stored', async () => {
    await withBrowser(async (first, b) => {
        await h.openEditor(first, site.url);
        await uploadFiles(first, [{ name: 'mine', mimeType: 'text/plain', buffer: Buffer.from('6 30 30 0\n') }]);
        await first.waitForSelector('#files li[data-name="mine"]');
        await play(first, 'ended-first', [`click ${switchSample}`, 'drag 30 30 200 100', 'expect']);
        const second = await b.context.newPage();
        await second.goto(site.url + 'index.html');
        await second.waitForSelector('#elsewhere:visible', { timeout: 5000 });
        await first.evaluate(() => window.logicpad.testQuit());
        await first.waitForFunction(() => window.logicpad.state === 'ended');
        // The first tab is still open: the second starts all the same.
        await h.waitForRunning(second);
        assert.ok(await second.isHidden('#elsewhere'));
        await second.waitForSelector('#files li[data-name="mine"]');
        await second.waitForSelector('#files li.state', { timeout: 5000 });
        assert.deepEqual(await listedNames(first), [], 'the ended tab lists no files it could write over');
    });
});

// ---- The published folder ----------------------------------------------------

// Every file under DIR, by its path relative to DIR.
function filesUnder(dir) {
    return fs
        .readdirSync(dir, { recursive: true, withFileTypes: true })
        .filter((e) => e.isFile())
        .map((e) => path.relative(dir, path.join(e.parentPath || e.path, e.name)))
        .sort();
}

const siteFiles = ['answer.js', 'canvas_size.js', 'contract.js', 'examples/bcd-to-7-segment', 'examples/counter-4',
    'examples/counter-4.vec', 'examples/full-adder', 'examples/half-adder', 'examples/ripple-adder-4',
    'examples/shift-register-4', 'examples/shift-register-4.vec', 'exercise.js', 'files.js',
    'icons/128.png', 'icons/192.png', 'icons/32.png', 'icons/512.png', 'icons/64.png', 'index.html', 'logicpad.js',
    'logicpad.wasm', 'manifest.webmanifest', 'notices.js', 'one_tab.js', 'open_links.js', 'page.css', 'page.js',
    'page_state.js', 'picture.js', 'share_link.js', 'side_tabs.js', 'sw.js', 'zoom.js'];

test('the site folder holds only the site; ./run --web FILE serves FILE without writing it there', async () => {
    assert.deepEqual(filesUnder(siteDir), siteFiles);
    const dir = path.join(work, 'served-site');
    fs.cpSync(siteDir, dir, { recursive: true });
    const exercise = path.join(work, 'my exercise');
    fs.writeFileSync(exercise, workedExampleFile);
    const server = spawn(path.join(__dirname, '..', '..', 'scripts', 'serve_web.sh'), [dir, exercise, path.join(work, 'absent')], {
        stdio: ['ignore', 'pipe', 'inherit'],
    });
    try {
        const link = await new Promise((resolve, reject) => {
            let out = '';
            server.stdout.on('data', (d) => {
                out += d;
                const m = /served at: (\S+)/.exec(out);
                if (m) resolve(m[1]);
            });
            server.on('exit', (code) => reject(new Error(`serve_web.sh ended (status ${code}): ${out}`)));
        });
        const opened = new URL(link).searchParams.getAll('open');
        assert.deepEqual(opened, ['opened/my exercise', 'opened/absent']);
        let got = null;
        for (let tries = 0; got === null && tries < 50; ++tries) {
            got = await fetch(new URL(opened[0], link)).catch(() => null);
            if (got === null) await h.sleep(100);
        }
        assert.equal(got.status, 200);
        assert.equal(await got.text(), workedExampleFile);
        assert.equal((await fetch(new URL(opened[1], link))).status, 404);
        assert.equal((await fetch(new URL('index.html', link))).status, 200);
        assert.deepEqual(filesUnder(dir), siteFiles, 'nothing was written into the site');
    } finally {
        server.kill();
    }
});

// ---- Offline -------------------------------------------------------------------

// Waits until the page is in the hands of the site's service worker, with
// the build VERSION kept whole and in use.
async function waitForOfflineCopy(page, version) {
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 10000 });
    for (let tries = 0; tries < 300; ++tries) {
        const inUse = await page.evaluate(async () => {
            const note = await (await caches.open('logicpad-notes')).match(new URL('build-in-use', location.href).href);
            return note ? note.text() : '';
        });
        if (inUse === 'logicpad-build-' + version) return;
        await h.sleep(100);
    }
    const state = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const of = (w) => w && w.state;
        return { installing: of(r.installing), waiting: of(r.waiting), active: of(r.active), caches: await caches.keys() };
    });
    throw new Error(`the build ${version} was never taken into use: ${JSON.stringify(state)}`);
}

const servedVersion = (dir) => /^const version = '([0-9a-z]+)';/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];

// A new build on the server: the page's files changed (marked with MARK)
// and the worker written for them as the build writes it. A build published
// only in part has the files WITHOUT missing and those in LAST still the
// build's before. Each build's files are dated a minute after the one
// before: the server answers "not modified" to a browser that saw a file
// dated within the same second.
let buildsMade = 0;
const repo = path.join(__dirname, '..', '..');
function newBuild(dir, mark, { without = [], last = [] } = {}) {
    const when = new Date(Date.now() + ++buildsMade * 60000);
    const change = (f, bytes) => {
        fs.writeFileSync(path.join(dir, f), bytes);
        fs.utimesSync(path.join(dir, f), when, when);
    };
    const before = Object.fromEntries(last.map((f) => [f, fs.readFileSync(path.join(dir, f))]));
    for (const f of ['page.css', 'page.js', 'logicpad.js']) change(f, fs.readFileSync(path.join(dir, f), 'utf8') + `\n/* ${mark} */\n`);
    execFileSync('cmake', [`-DSITE=${dir}`, `-DTEMPLATE=${path.join(repo, 'web', 'sw.js')}`, '-P', path.join(repo, 'cmake', 'service_worker.cmake')]);
    fs.utimesSync(path.join(dir, 'sw.js'), when, when);
    for (const [f, bytes] of Object.entries(before)) change(f, bytes);
    for (const f of without) fs.unlinkSync(path.join(dir, f));
    return servedVersion(dir);
}

// Has the browser look for a new build at once, as it does now and then on
// its own, and waits until what it found is installed or given up.
async function lookForUpdate(page) {
    await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {}); // a build that cannot be had whole is given up
        while (registration.installing) await new Promise((resolve) => setTimeout(resolve, 50));
    });
}

// The program stopped (Esc no longer ends it in the browser), then Start
// again.
async function startAgain(page) {
    await page.evaluate(() => window.logicpad.testThrow());
    await page.waitForFunction(() => window.logicpad.state === 'error');
    await page.click('#restart');
    await h.waitForRunning(page);
}

test('after one visit the page starts with no network, lists the files, opens the last copy of a link, and starts again after a stop', async () => {
    fs.mkdirSync(path.join(site.dir, 'exercises'), { recursive: true });
    fs.writeFileSync(path.join(site.dir, 'exercises', 'adder'), workedExampleFile);
    await withBrowser(async (page, b) => {
        await h.openEditor(page, site.url, '?open=exercises/adder');
        await waitForOfflineCopy(page, servedVersion(site.dir));
        await uploadFiles(page, [{ name: 'mine', mimeType: 'text/plain', buffer: Buffer.from('6 30 30 0\n') }]);
        await page.waitForSelector('#files li[data-name="mine"]');
        await page.reload(); // the link's file fetched once more, now through the worker
        await h.waitForRunning(page);
        await b.context.setOffline(true);
        await page.reload();
        await h.waitForRunning(page);
        assert.ok((await listedNames(page)).includes('mine'));
        await expectAfter(page, 'offline-link', [], { files: { adder: workedExampleFile }, args: ['adder'] });
        assert.doesNotMatch(await page.innerText('#message-lines').catch(() => ''), /could not open/);
        await startAgain(page);
        await expectAfter(page, 'offline-again', [], { files: { adder: workedExampleFile }, args: ['adder'] });
    });
});

// Builds that reached the server only in part: not one of them is taken.
const halfBuilds = [
    { what: 'without its program', without: ['logicpad.wasm'] },
    { what: "with the build before's program beside its page", last: ['logicpad.js'] },
];

for (const half of halfBuilds) {
    test(`a newer build served afterwards is taken whole, and one ${half.what} is not taken`, async () => {
        const dir = fs.mkdtempSync(path.join(work, 'rebuilt-site-'));
        fs.cpSync(siteDir, dir, { recursive: true });
        const server = await h.serve(dir);
        try {
            await withBrowser(async (page, b) => {
                await h.openEditor(page, server.url);
                await waitForOfflineCopy(page, servedVersion(dir));
                const second = newBuild(dir, 'build 2');
                await lookForUpdate(page); // the new worker takes over once it has every file
                await waitForOfflineCopy(page, second);
                const third = newBuild(dir, 'build 3', half);
                await page.reload();
                await h.waitForRunning(page);
                await lookForUpdate(page);
                await b.context.setOffline(true);
                await startAgain(page);
                const shown = await page.evaluate(async () => {
                    const text = async (f) => (await fetch(f)).text();
                    return { keys: await caches.keys(), css: await text('page.css'), js: await text('page.js'), program: await text('logicpad.js') };
                });
                for (const f of ['css', 'js', 'program']) {
                    assert.match(shown[f], /build 2/, f);
                    assert.doesNotMatch(shown[f], /build 3/, f);
                }
                assert.ok(!shown.keys.includes('logicpad-build-' + third), `the build ${half.what} was not kept`);
            });
        } finally {
            server.stop();
        }
    });
}

// ---- Exercises and links that hold a circuit ---------------------------------

const zlib = require('node:zlib');
const halfAdderPath = path.join(__dirname, '..', '..', 'examples', 'half-adder');
const touchTablet = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

test('touch only: an exercise link loads circuit and vectors, and Test gives the failing rows and the likely cause as logicpad-tool test does', async () => {
    // The exercise wants the carry on the upper LED: the half adder handed
    // in has its two LEDs the other way round.
    const vectors = 'S1 S2 | L2 L1\n00 | 00\n01 | 10\n10 | 10\n11 | 01\n';
    fs.mkdirSync(path.join(site.dir, 'exercises'), { recursive: true });
    fs.writeFileSync(path.join(site.dir, 'exercises', 'half.vec'), vectors);
    fs.copyFileSync(halfAdderPath, path.join(site.dir, 'exercises', 'handed'));
    const dir = fs.mkdtempSync(path.join(work, 'exercise-'));
    fs.writeFileSync(path.join(dir, 'half.vec'), vectors);
    const report = toolText(['test', halfAdderPath, '--vectors', 'half.vec'], dir);
    assert.match(report, /3 failed \(they all pass with L2 and L1 swapped\)\n$/);
    const errors = await withBrowser(async (page) => {
        await h.openEditor(page, site.url, '?open=exercises/handed&vectors=exercises/half.vec');
        const finger = new h.Finger(page, await page.context().newCDPSession(page));
        await finger.tapOn('#panel-test');
        assert.equal(await panelText(page), report);
        // A vector file among Files serves as well, chosen in the panel.
        await uploadFiles(page, [{ name: 'mine.vec', mimeType: 'text/plain', buffer: Buffer.from('S1 S2 | L1\n11 | 1\n0x | x\n') }]);
        await page.waitForSelector('#files li[data-name="mine.vec"]');
        await page.focus('#panel-vectors');
        await page.selectOption('#panel-vectors', { label: 'mine.vec' });
        await finger.tapOn('#panel-test');
        fs.writeFileSync(path.join(dir, 'mine.vec'), 'S1 S2 | L1\n11 | 1\n0x | x\n');
        assert.equal(await panelText(page), toolText(['test', halfAdderPath, '--vectors', 'mine.vec'], dir));
        assert.match(await panelText(page), /^line 2: /);
    }, touchTablet);
    assert.deepEqual(errors, []);
});

test('?vectors= that leaves the folder of index.html fetches nothing, is named in Messages, and Test has no vectors', async () => {
    await withBrowser(async (page) => {
        const fetched = [];
        page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
        for (const hostile of ['../secret.vec', '%2e%2e/secret.vec', '/secret.vec', 'javascript:alert(1)']) {
            await page.goto('about:blank');
            await h.openEditor(page, site.url, '?vectors=' + encodeURIComponent(hostile));
            assert.ok((await page.innerText('#message-lines')).includes(`could not open "${hostile}"`), hostile);
            await page.click('#panel-test');
            assert.match(await page.innerText('#panel-said'), /^Choose a vector file first/);
        }
        assert.deepEqual(fetched.filter((p) => p.includes('secret')), []);
    });
});

function base64url(bytes) {
    return Buffer.from(bytes).toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

test('Copy link holds the circuit on screen: the link opens it with nothing fetched, Save writes the same bytes, and the tool reads the link to them', async () => {
    const bytes = fs.readFileSync(halfAdderPath);
    const dir = fs.mkdtempSync(path.join(work, 'link-'));
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url, '?open=examples/half-adder');
        await page.click('#copy-link');
        await page.waitForFunction(() => document.getElementById('share-link').value !== '');
        const link = await page.inputValue('#share-link');
        assert.ok(link.startsWith(site.url + 'index.html#c='), link);
        assert.equal(toolText(['unlink', link, '-o', 'back'], dir), '');
        assert.deepEqual(fs.readFileSync(path.join(dir, 'back')), bytes, 'the tool reads the page\'s link to the same bytes');

        // The page's link and the tool's both open the circuit, fetching
        // nothing of it.
        const toolLink = toolText(['link', halfAdderPath, '--site', site.url + 'index.html']).trim();
        // Each saved under a name of its own: a name of a file that is
        // there would first ask whether to replace it.
        for (const [name, l, saved] of [['page', link, 'back1'], ['tool', toolLink, 'back2']]) {
            const fetched = [];
            const listen = (r) => fetched.push(new URL(r.url()).pathname);
            page.on('request', listen);
            await page.goto('about:blank');
            await page.goto(l);
            await h.waitForRunning(page);
            page.off('request', listen);
            assert.deepEqual(fetched.filter((p) => p.includes('half-adder')), [], name);
            await play(page, `link-${name}`, ['expect', `click ${saveButton}`, 'expect', `type ${saved}`, 'key 13', 'expect'], {
                args: [halfAdderPath],
            });
            assert.deepEqual(await downloadBytes(page, saved), bytes, `Save after the ${name}'s link`);
        }
    });
});

test('a link whose circuit is hostile or broken is said in Messages and changes nothing: the editor starts empty, the files stay', async () => {
    const fragments = [
        ['#c=ab+d', 'it is not written as such a link is'],
        ['#c=abcde', 'it is not written as such a link is'],
        ['#c=' + base64url(Buffer.from('\xff\xff\xff\xff not deflate', 'latin1')), 'its circuit is damaged'],
        ['#c=' + base64url(zlib.deflateRawSync(fs.readFileSync(halfAdderPath)).subarray(0, 20)), 'its circuit is damaged'],
        ['#c=' + base64url(Buffer.concat([zlib.deflateRawSync(Buffer.from('6 30 30 0\n')), Buffer.from('junk')])), 'its circuit is damaged'],
        ['#c=' + base64url(zlib.deflateRawSync(Buffer.alloc(64 << 20, 32))), 'it holds more than a circuit file may (1 MiB)'],
        ['#c=' + base64url(zlib.deflateRawSync(Buffer.from('6 30 30 0\n\x01', 'latin1'))), 'it is not a circuit file (byte 11 is not text)'],
        ['#c=' + 'A'.repeat(1500000), 'it is longer than any circuit gives'],
    ];
    const dir = fs.mkdtempSync(path.join(work, 'hostile-links-'));
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        await uploadFiles(page, [{ name: 'mine', mimeType: 'text/plain', buffer: Buffer.from('6 30 30 0\n') }]);
        await page.waitForSelector('#files li[data-name="mine"]');
        for (const [k, [fragment, reason]] of fragments.entries()) {
            await page.goto('about:blank');
            await h.openEditor(page, site.url, fragment);
            await play(page, `hostile-fragment-${k}`, ['expect']);
            const messages = await page.innerText('#message-lines');
            assert.ok(messages.includes("the link's circuit could not be opened: " + reason), `${reason}: ${messages}`);
            assert.deepEqual(await listedNames(page), ['mine']);
            assert.equal((await downloadBytes(page, 'mine')).toString('latin1'), '6 30 30 0\n');
            // The tool refuses each for the same reason.
            const link = site.url + 'index.html' + fragment;
            fs.writeFileSync(path.join(dir, 'link'), link + '\n');
            const r = require('node:child_process').spawnSync('sh', ['-c', `"$0" unlink - -o out < link`, require('./suite').tool],
                { cwd: dir, encoding: 'latin1' });
            assert.equal(r.status, 1, fragment.slice(0, 40));
            assert.ok(r.stderr.includes(reason), r.stderr);
            assert.ok(!fs.existsSync(path.join(dir, 'out')));
        }
    });
});

// ---- Installing ----------------------------------------------------------------

test('the site installs as an app: Chromium lists no installability error, and the icons are the sizes they say', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site.dir, 'manifest.webmanifest'), 'utf8'));
    for (const icon of manifest.icons) {
        const size = require('node:child_process').execFileSync('identify', ['-format', '%wx%h', path.join(site.dir, icon.src)],
            { encoding: 'latin1' });
        assert.equal(size, icon.sizes, icon.src);
    }
    for (const [size, purpose] of [['192x192', 'maskable'], ['512x512', 'maskable'], ['192x192', 'any'], ['512x512', 'any']])
        assert.ok(manifest.icons.some((i) => i.sizes === size && i.purpose === purpose), `${size} ${purpose}`);
    await withBrowser(async (page) => {
        await h.openEditor(page, site.url);
        await waitForOfflineCopy(page, servedVersion(site.dir));
        const cdp = await page.context().newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const touchIcon = await page.$eval('link[rel="apple-touch-icon"]', (l) => l.href);
        assert.equal((await fetch(touchIcon)).status, 200);
    });
});

test('the first Save asks the browser to keep the files, once; a refusal is said in Messages', async () => {
    await withBrowser(async (page) => {
        await page.addInitScript(() => {
            window.persistAsked = 0;
            navigator.storage.persisted = async () => false;
            navigator.storage.persist = async () => {
                ++window.persistAsked;
                return false;
            };
        });
        await h.openEditor(page, site.url);
        const asked = () => page.evaluate(() => window.persistAsked);
        // Editing writes the kept copy of unsaved work: no Save yet.
        await play(page, 'persist-edit', [`click ${switchSample}`, 'drag 30 30 200 100']);
        await h.sleep(1500);
        assert.equal(await asked(), 0);
        await play(page, 'persist-save', [`click ${saveButton}`, 'type kept', 'key 13', 'key 32']);
        await page.waitForSelector('#files li[data-name="kept"]');
        await page.waitForFunction(() => window.persistAsked === 1);
        assert.match(await page.innerText('#message-lines'), /did not promise to keep the files saved here/);
        await play(page, 'persist-again', [`click ${saveButton}`, 'key 32']);
        await h.sleep(1000);
        assert.equal(await asked(), 1, 'asked once');
    });
});
