// The Windows executable, checked as a file and then run under Wine, headless, from a folder
// with a non-ASCII name, and driven over HTTP from this side.
// Run by CTest in build-windows/ (tools/test-windows.sh); by hand:
//   VAELMOOR_EXE=build-windows/VaelmoorCompanion.exe VAELMOOR_WINE_ROOT=build-windows/wine \
//     node --test tests/windows/smoke.test.mjs
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import {
  closeSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync, statSync,
} from "node:fs";
import net from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION, SUBSYSTEM_WINDOWS_GUI, readIconGroup, readPe, readVersionInfo } from "./pe.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, "../..");
const exe = process.env.VAELMOOR_EXE || join(repo, "build-windows/VaelmoorCompanion.exe");
const wineRoot = process.env.VAELMOOR_WINE_ROOT || join(repo, "build-windows/wine");
const objdump = process.env.VAELMOOR_OBJDUMP || "x86_64-w64-mingw32-objdump";
const stagedWeb = join(dirname(exe), "web");
const wineRun = join(here, "wine-run.sh");
const probePort = 32145;
const folderName = "Mes Jeux Zoë";

// What a Windows 10 machine has without installing anything.
const SYSTEM_DLLS = new Set(
  ["kernel32", "user32", "gdi32", "advapi32", "shell32", "ole32", "oleaut32", "comdlg32",
   "comctl32", "ws2_32", "mswsock", "msvcrt", "shlwapi", "version", "bcrypt", "crypt32"]);

// ---- running the program under Wine ----

const started = [];

// Starts the executable; `address` settles with the address it prints on standard output.
// Standard error (Wine's trace, with `trace`) goes to a file beside the folder: helper
// processes that Wine starts may keep a pipe open long after the program ended.
function startCompanion(folder, args = ["--no-browser"], { trace = false } = {}) {
  const logPath = join(dirname(folder), `wine-${started.length}.log`);
  const logFd = openSync(logPath, "w");
  const child = spawn(wineRun, [wineRoot, join(folder, "VaelmoorCompanion.exe"), ...args], {
    cwd: folder,
    env: { ...process.env, VAELMOOR_WINEDEBUG: trace ? "+relay" : "-all" },
    stdio: ["ignore", "pipe", logFd],
  });
  closeSync(logFd);
  started.push(child);
  const log = () => readFileSync(logPath, "latin1");
  let out = "";
  const exited = new Promise((resolveExit) => child.on("exit", (code, signal) => resolveExit({ code, signal })));
  const address = new Promise((resolveAddress, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address within 120 s; log: ${log()}`)), 120_000);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /^(http:\/\/127\.0\.0\.1:(\d+)\/)\r?$/m.exec(out);
      if (m) {
        clearTimeout(timer);
        resolveAddress(m[1]);
      }
    });
    exited.then(({ code }) => {
      clearTimeout(timer);
      reject(new Error(`exited with ${code} before printing its address; log: ${log()}`));
    });
  });
  address.catch(() => {});
  return { child, address, exited, log };
}

// Calls that Wine's relay trace shows for `name` (e.g. "MessageBoxW"), each as its argument
// list: numbers, or the text of a wide-string argument.
function tracedCalls(log, name) {
  const calls = [];
  for (const line of log.split("\n")) {
    const m = new RegExp(`:Call [\\w.]+\\.${name}\\((.*)\\) ret=`).exec(line);
    if (!m) continue;
    const args = [];
    for (const a of m[1].matchAll(/([0-9a-f]+)(?: L"((?:[^"\\]|\\.)*)")?(?:,|$)/g)) {
      if (a[2] === undefined) args.push(parseInt(a[1], 16));
      else args.push(a[2].replace(/\\(.)/g, (_, c) => ({ n: "\n", r: "\r", t: "\t" })[c] ?? c));
    }
    calls.push(args);
  }
  return calls;
}

// The prefix logs only these calls under +relay.
let relayReady = false;
function prepareRelayTrace() {
  if (relayReady) return;
  execFileSync(wineRun, [wineRoot, "reg", "add", "HKCU\\Software\\Wine\\Debug", "/v", "RelayInclude",
    "/t", "REG_SZ", "/d", "user32.MessageBoxW;kernel32.CreateProcessW", "/f"], { stdio: "ignore" });
  relayReady = true;
}

async function waitFor(probe, ms, what) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`${what} did not happen within ${ms / 1000} s`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

async function exitWithin(run, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not end within ${ms / 1000} s`)), ms);
  });
  try {
    return await Promise.race([run.exited, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

async function http(base, path, { method = "GET", body, headers = {} } = {}) {
  const res = await fetch(new URL(path, base), { method, body, headers });
  return { status: res.status, headers: res.headers, bytes: Buffer.from(await res.arrayBuffer()) };
}

const postJson = (base, path, value) =>
  http(base, path, { method: "POST", body: JSON.stringify(value), headers: { "Content-Type": "application/json" } });

// "Vaelmoor Companion 2.9.91" when a copy of ours already serves on the probe port.
async function copyOnProbePort() {
  try {
    const res = await fetch(`http://127.0.0.1:${probePort}/__version`, { signal: AbortSignal.timeout(1000) });
    const { version } = await res.json();
    return typeof version === "string" && version ? `Vaelmoor Companion ${version}` : "";
  } catch {
    return "";
  }
}

// A listener of another program: takes connections and never answers.
function occupyFirstFreePort(from) {
  return new Promise((resolveServer, reject) => {
    const tryPort = (port) => {
      if (port >= 32199) return reject(new Error("no free port to occupy"));
      const server = net.createServer(() => {});
      server.once("error", () => tryPort(port + 1));
      server.listen(port, "127.0.0.1", () => resolveServer({ server, port }));
    };
    tryPort(from);
  });
}

function tempFolder() {
  const root = mkdtempSync(join(tmpdir(), "vaelmoor-wine-"));
  const folder = join(root, folderName);
  mkdirSync(folder);
  copyFileSync(exe, join(folder, "VaelmoorCompanion.exe"));
  return { root, folder };
}

after(() => {
  for (const child of started) {
    if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
    child.stdout.destroy();
  }
});

// ---- the file itself ----

describe("VaelmoorCompanion.exe as a file", () => {
  test("is a GUI program that imports system DLLs only (no MinGW run time)", () => {
    assert.equal(readPe(readFileSync(exe)).subsystem, SUBSYSTEM_WINDOWS_GUI);
    const dump = execFileSync(objdump, ["-p", exe], { encoding: "utf8", maxBuffer: 1 << 28 });
    const dlls = [...dump.matchAll(/DLL Name: (\S+)/g)].map((m) => m[1]);
    assert.ok(dlls.length > 0, "no imports found");
    const foreign = dlls.filter((d) => !SYSTEM_DLLS.has(d.toLowerCase().replace(/\.dll$/, "")));
    assert.deepEqual(foreign, [], `imports beyond the system DLLs: ${dlls.join(", ")}`);
  });

  test("carries version 2.9.91 with the product name, icon group 1 and a manifest", () => {
    const { resources } = readPe(readFileSync(exe));
    const [version] = resources.filter((r) => r.type === RT_VERSION);
    assert.ok(version, "no version resource");
    const info = readVersionInfo(version.data);
    assert.equal(info.fileVersion, "2.9.91.0");
    assert.equal(info.productVersion, "2.9.91.0");
    assert.equal(info.strings.ProductName, "Vaelmoor Companion");
    assert.equal(info.strings.ProductVersion, "2.9.91");
    assert.equal(info.strings.FileVersion, "2.9.91");

    const group = resources.find((r) => r.type === RT_GROUP_ICON && r.name === 1);
    assert.ok(group, "no icon group 1");
    const icons = readIconGroup(group.data);
    for (const size of [16, 32, 48, 256]) {
      assert.ok(icons.some((i) => i.width === size && i.height === size && i.bits === 32), `no ${size}px icon`);
    }
    for (const { id } of icons) {
      assert.ok(resources.some((r) => r.type === RT_ICON && r.name === id), `icon image ${id} missing`);
    }
    assert.ok(resources.some((r) => r.type === RT_MANIFEST && r.name === 1), "no manifest");
  });
});

// ---- the program under Wine ----

const otherCopy = await copyOnProbePort();
const skipWine = otherCopy
  ? `${otherCopy} already serves on port ${probePort}; tools/test-windows.sh runs this in a private network`
  : false;

describe(`VaelmoorCompanion.exe under Wine, in "${folderName}"`, { skip: skipWine }, () => {
  let dirs;
  let run;
  let base;

  before(async () => {
    dirs = tempFolder();
    run = startCompanion(dirs.folder);
    base = await run.address;
  });
  after(() => {
    if (run?.child.exitCode === null) run.child.kill("SIGKILL");
    if (dirs) rmSync(dirs.root, { recursive: true, force: true });
  });

  test("answers /__version and serves the embedded web tree byte for byte", async () => {
    const version = await http(base, "/__version");
    assert.equal(version.status, 200);
    assert.equal(version.headers.get("content-type"), "application/json; charset=utf-8");
    assert.equal(version.bytes.toString(), '{"version":"2.9.91"}\n');

    for (const [path, file] of [["/", "index.html"], ["/src/main.js", "src/main.js"]]) {
      const res = await http(base, path);
      assert.equal(res.status, 200, path);
      assert.equal(res.headers.get("x-content-type-options"), "nosniff", path);
      assert.ok(res.bytes.equals(readFileSync(join(stagedWeb, file))), `${path} differs from ${file}`);
    }
  });

  test("writes the save byte for byte beside the executable and reads it back", async () => {
    const savePath = join(dirs.folder, "Vaelmoor App Save.json");
    const saves = [
      '{"version":2,"characters":[],"treasureVault":[]}',
      '{\r\n  "version": 2,\n  "characters": [{"id": "char_1_abcd", "name": "Zoë Brightwater"}],\n' +
        '  "treasureVault": [ ],  "activeCharacterId": "char_1_abcd", "note": "<&> \u00e9"\n}\n',
    ];
    for (const body of saves) {
      const res = await http(base, "/__app_save", { method: "POST", body, headers: { "Content-Type": "application/json" } });
      assert.equal(res.status, 200, res.bytes.toString());
      // The stamp of the file written, as the stamp route tells it next.
      const reply = JSON.parse(res.bytes);
      assert.deepEqual(reply, { ok: true, size: Buffer.byteLength(body), modified: Math.floor(statSync(savePath).mtimeMs) });
      const stamp = await http(base, "/__save_stamp");
      assert.equal(stamp.status, 200);
      const told = JSON.parse(stamp.bytes);
      assert.deepEqual({ ...told, folder: undefined }, { ok: true, exists: true, size: reply.size, modified: reply.modified, folder: undefined });
      assert.match(told.folder, /^[A-Z]:\\.*\\Mes Jeux Zoë$/);
      assert.ok(readFileSync(savePath).equals(Buffer.from(body)), "the file is not the body sent");
    }
    const back = await http(base, "/__app_save");
    assert.equal(back.status, 200);
    assert.ok(back.bytes.equals(Buffer.from(saves[1])));
    assert.equal(back.headers.get("x-save-size"), String(Buffer.byteLength(saves[1])));
    assert.equal(back.headers.get("x-save-modified"), String(Math.floor(statSync(savePath).mtimeMs)));
    assert.equal(decodeURIComponent(back.headers.get("x-save-folder")), JSON.parse((await http(base, "/__save_stamp")).bytes).folder);
    assert.deepEqual(readdirSync(dirs.folder).filter((n) => n.endsWith(".tmp")), []);

    const refused = await http(base, "/__app_save", { method: "POST", body: '{"characters":[]}' });
    assert.equal(refused.status, 400);
    assert.ok(readFileSync(savePath).equals(Buffer.from(saves[1])), "a refused save changed the file");
  });

  test("keeps the replaced save in saves\\backups and lists and returns it", async () => {
    // The save test above replaced its first save: the first backup holds it.
    const list = async () => {
      const res = await http(base, "/__backups");
      assert.equal(res.status, 200, res.bytes.toString());
      assert.equal(res.headers.get("content-type"), "application/json; charset=utf-8");
      return JSON.parse(res.bytes).backups;
    };
    const first = await list();
    assert.equal(first.length, 1, JSON.stringify(first));
    assert.match(first[0].name, /^Vaelmoor App Save \d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ\.json$/);
    assert.equal(first[0].characters, 0);

    // Fewer characters than the file it replaces: kept at once, within the ten minutes.
    const before = readFileSync(join(dirs.folder, "Vaelmoor App Save.json"));
    const res = await http(base, "/__app_save", { method: "POST", body: '{"characters":[],"treasureVault":[]}' });
    assert.equal(res.status, 200, res.bytes.toString());
    const second = await list();
    assert.equal(second.length, 2, JSON.stringify(second));
    assert.equal(second[0].characters, 1);
    assert.equal(second[1].name, first[0].name);
    const back = await http(base, `/__backup?name=${encodeURIComponent(second[0].name)}`);
    assert.equal(back.status, 200);
    assert.ok(back.bytes.equals(before), "the backup is not the replaced file");
    assert.ok(readFileSync(join(dirs.folder, "saves", "backups", second[0].name)).equals(before));
    assert.deepEqual(readdirSync(join(dirs.folder, "saves", "backups")).filter((n) => n.endsWith(".tmp")), []);

    const outside = await http(base, `/__backup?name=${encodeURIComponent("..\\Vaelmoor App Save.json")}`);
    assert.equal(outside.status, 404);
    assert.equal(outside.bytes.toString(), '{"error":"No such backup."}\n');
  });

  test("writes exports into saves\\ and never opens a device for a reserved name", async () => {
    const cases = [
      { request: { kind: "character", characterName: "CON", totalLevel: 3 }, fileName: "_CON.json" },
      { request: { kind: "character", characterName: " lpt9.sheet ", totalLevel: 0 }, fileName: "_lpt9.sheet.json" },
      { request: { kind: "character", characterName: "Zoë/Quest", totalLevel: 12 }, fileName: "Zoë_Quest.json" },
      { request: { kind: "vault" }, fileName: "Vault.json" },
      { request: { kind: "all" }, fileName: "Vaelmoor_complete_save.json" },
    ];
    for (const { request, fileName } of cases) {
      const content = JSON.stringify({ exported: fileName, note: "Zoë" }, null, 2);
      const res = await postJson(base, "/__export", { ...request, content });
      assert.equal(res.status, 200, `${fileName}: ${res.bytes}`);
      const reply = JSON.parse(res.bytes);
      assert.equal(reply.fileName, fileName);
      assert.match(reply.path, /^[A-Z]:\\/, "not a Windows path");
      assert.ok(reply.path.endsWith(`\\${folderName}\\saves\\${fileName}`), reply.path);
      assert.equal(readFileSync(join(dirs.folder, "saves", fileName), "utf8"), content);
    }
    const exported = readdirSync(join(dirs.folder, "saves")).filter((n) => n !== "backups");
    assert.deepEqual(exported.sort(), cases.map((c) => c.fileName).sort());
  });

  test("opens its crash log under the user's LOCALAPPDATA", () => {
    const log = join(wineRoot, "prefix/drive_c/users/Zoë/AppData/Local/Vaelmoor Companion/crash.log");
    assert.ok(existsSync(log), `${log} missing`);
  });

  test("refuses a second copy with exit status 1 after an error box that says why", async (t) => {
    if (new URL(base).port !== String(probePort)) {
      return t.skip(`the first copy serves on ${base}: only port ${probePort} is probed`);
    }
    prepareRelayTrace();
    const second = startCompanion(dirs.folder, ["--no-browser"], { trace: true });
    // Without a display Wine's MessageBoxW returns at once; a wait here would be a hang.
    const { code } = await exitWithin(second, 60_000, "the second copy");
    assert.equal(code, 1);
    assert.deepEqual(tracedCalls(second.log(), "MessageBoxW"), [[
      0,
      "Vaelmoor Companion 2.9.91 is already running.\n\nClose its window or browser tab, wait about " +
        "a minute, then start this version again.",
      "Vaelmoor Companion",
      0x10,
    ]]);
    assert.equal((await http(base, "/__version")).status, 200, "the first copy stopped");
  });

  test("stops with status 0 after /__shutdown", async () => {
    const res = await http(base, "/__shutdown", { method: "POST" });
    assert.equal(res.status, 204);
    const { code } = await exitWithin(run, 30_000, "the companion after /__shutdown");
    assert.equal(code, 0, run.log());
  });
});

describe("VaelmoorCompanion.exe under Wine, with the first port taken", { skip: skipWine }, () => {
  let dirs;
  let occupied;

  before(async () => {
    dirs = tempFolder();
    occupied = await occupyFirstFreePort(probePort);
  });
  after(() => {
    occupied?.server.close();
    if (dirs) rmSync(dirs.root, { recursive: true, force: true });
  });

  test("takes the next free port and prints its address", async () => {
    const run = startCompanion(dirs.folder);
    const base = await run.address;
    assert.ok(Number(new URL(base).port) > occupied.port, `${base} while ${occupied.port} is taken`);
    assert.equal((await http(base, "/__version")).status, 200);
    assert.equal((await http(base, "/__shutdown", { method: "POST" })).status, 204);
    assert.equal((await exitWithin(run, 30_000, "the companion after /__shutdown")).code, 0);
  });
});

describe("VaelmoorCompanion.exe --browser under Wine", { skip: skipWine }, () => {
  let dirs;

  before(() => {
    dirs = tempFolder();
    prepareRelayTrace();
  });
  after(() => {
    if (dirs) rmSync(dirs.root, { recursive: true, force: true });
  });

  test("hands its address to rundll32's FileProtocolHandler, sharing no handles", async () => {
    const run = startCompanion(dirs.folder, ["--browser"], { trace: true });
    const [app, commandLine, , , inheritHandles] = await waitFor(
      () => tracedCalls(run.log(), "CreateProcessW")[0], 60_000, "starting the browser");
    assert.equal(app, 0);
    const m = /^rundll32\.exe url\.dll,FileProtocolHandler (http:\/\/127\.0\.0\.1:\d+\/)$/.exec(commandLine);
    assert.ok(m, commandLine);
    assert.equal(inheritHandles, 0);

    const base = m[1];
    assert.equal((await http(base, "/__version")).status, 200);
    assert.equal((await http(base, "/__shutdown", { method: "POST" })).status, 204);
    assert.equal((await exitWithin(run, 30_000, "the companion after /__shutdown")).code, 0);
  });
});

describe("VaelmoorCompanion.exe without flags under Wine (its window mode)", { skip: skipWine }, () => {
  const appPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  const reg = (...args) => execFileSync(wineRun, [wineRoot, "reg", ...args], { stdio: "ignore" });
  const windowsPath = (path) => `Z:${path.replaceAll("/", "\\")}`;
  let dirs;

  before(() => {
    dirs = tempFolder();
    prepareRelayTrace();
  });
  after(() => {
    if (dirs) rmSync(dirs.root, { recursive: true, force: true });
  });

  // The browser's lifetime rules hold: Edge may hand the page to a copy already running.
  async function stopsOnShutdown(run, base) {
    assert.equal((await http(base, "/__version")).status, 200);
    assert.equal((await http(base, "/__shutdown", { method: "POST" })).status, 204);
    assert.equal((await exitWithin(run, 30_000, "the companion after /__shutdown")).code, 0);
  }

  for (const root of ["HKLM", "HKCU"]) {
    test(`opens an Edge app window with its own profile when ${root} names msedge.exe under App Paths`, async () => {
      const edgeDir = join(dirs.root, `Edge ${root}`);
      mkdirSync(edgeDir);
      copyFileSync(process.env.VAELMOOR_EDGE_STAND_IN, join(edgeDir, "msedge.exe"));
      reg("add", `${root}\\${appPaths}`, "/ve", "/t", "REG_SZ", "/d", windowsPath(join(edgeDir, "msedge.exe")), "/f");
      try {
        const run = startCompanion(dirs.folder, []);
        const record = join(edgeDir, "argv.txt");
        const argv = await waitFor(() => existsSync(record) && readFileSync(record, "utf8"), 60_000, "starting Edge");
        const [app, ...rest] = argv.trimEnd().split("\n");
        const m = /^--app=(http:\/\/127\.0\.0\.1:\d+\/)$/.exec(app);
        assert.ok(m, app);
        assert.deepEqual(rest, [
          "--user-data-dir=C:\\users\\Zoë\\AppData\\Local\\Vaelmoor Companion\\WebView2\\Edge",
          "--no-first-run",
          "--no-default-browser-check",
          "--start-maximized",
        ]);
        await stopsOnShutdown(run, m[1]);
      } finally {
        reg("delete", `${root}\\${appPaths}`, "/f");
      }
    });
  }

  test("without Edge hands its address to the default browser, as --browser does", async () => {
    const run = startCompanion(dirs.folder, [], { trace: true });
    // Wine's own services may start processes too: the first one given our address counts.
    const [, commandLine] = await waitFor(
      () => tracedCalls(run.log(), "CreateProcessW").find(([, line]) => `${line}`.includes("127.0.0.1")),
      60_000, "starting the browser");
    const m = /^rundll32\.exe url\.dll,FileProtocolHandler (http:\/\/127\.0\.0\.1:\d+\/)$/.exec(commandLine);
    assert.ok(m, commandLine);
    await stopsOnShutdown(run, m[1]);
  });
});
