#!/usr/bin/env node
// Host footprint and latency, measured on an already built executable (builds nothing):
//   node bench/host-bench.mjs [path/to/vaelmoor-companion]   (default build/vaelmoor-companion)
// Prints, in one run:
//   - start-up to the first answered /__version (median of several starts) and executable size;
//   - idle resident memory, then after 1,000 saves of 1 MiB, then after 300 saves of 8 MiB;
//   - the median of a 1 MiB POST /__app_save beside a bare write + fsync + rename + folder
//     fsync of the same bytes in the same folder (the two taken turn about);
//   - /__version median and p99 (each on a new connection) while 200 connections send their
//     headers one line every 10 s and 200 more sit open without sending anything;
//   - on a fresh copy, /__version p99 and 10 page loads in Chromium (app mounted, requests
//     failed) while 128 save bodies trickle at 1 byte/s and 400 request heads crawl, every
//     connection the host closes opened again at once;
//   - on a fresh copy with a 32 MiB save, peak resident memory (VmHWM) while 128 clients ask
//     for GET /__app_save and read nothing (--unread N for another count).
//   - the median of a 1 MiB save alone and beside six /__backups listings that run without
//     pause, with 30 backups of 32 MiB in saves/backups.
// The executable is copied into a temporary folder, so its save file lands there. Linux only
// (resident memory comes from /proc). Port 32145 must be free: run it in its own network
// namespace, e.g. unshare -n sh -c 'ip link set lo up && node bench/host-bench.mjs'.
import { spawn } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync, statSync, readFileSync, openSync, writeSync,
         fsyncSync, closeSync, renameSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import http from "node:http";
import net from "node:net";
import { launchChromium } from "../tests/e2e/support/browser.mjs";

const args = process.argv.slice(2);
const unreadAt = args.indexOf("--unread");
const UNREAD_GETS = unreadAt >= 0 ? Number(args.splice(unreadAt, 2)[1]) : 128;
const exeArg = resolve(args[0] || "build/vaelmoor-companion");
const TRICKLE_BODIES = 128;
const TRICKLE_HEADS = 400;
const TRICKLE_PROBES = 200;
const PAGE_LOADS = 10;
const STARTS = 7;
const LATENCY_SAVES = 200;
const FLOOD_SLOW = 200;
const FLOOD_IDLE = 200;
const FLOOD_PROBES = 300;
const PROBE_TIMEOUT_MS = 20000;
const FLOOD_BUDGET_MS = 60000;
const PORT = 32145;
const LISTED_BACKUPS = 30;
const LISTINGS = 6;
const LISTING_SAVES = 20;

const dir = mkdtempSync(join(tmpdir(), "vaelmoor-bench-"));
const exe = join(dir, "vaelmoor-companion");
copyFileSync(exeArg, exe);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const now = () => Number(process.hrtime.bigint()) / 1e6;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)]; };
const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });

function request(method, path, body, { useAgent = agent, timeout = 0 } = {}) {
  return new Promise((resolveReq, reject) => {
    const req = http.request({ host: "127.0.0.1", port: PORT, method, path, agent: useAgent,
      headers: body ? { "Content-Type": "application/json", "Content-Length": body.length } : {} },
      (res) => { res.resume(); res.on("end", () => resolveReq(res.statusCode)); });
    if (timeout) req.setTimeout(timeout, () => req.destroy(new Error("timeout")));
    req.on("error", reject);
    if (body) req.write(body);
    req.end();
  });
}

function start() {
  const child = spawn(exe, ["-no-browser"], { stdio: ["ignore", "pipe", "pipe"],
    env: { ...process.env, LOCALAPPDATA: join(dir, "appdata") } });
  let stderr = "";
  child.stderr.on("data", (d) => { stderr += d; });
  const exited = new Promise((r) => child.on("exit", (code) => r(code)));
  return { child, exited, stderr: () => stderr };
}

async function stop(host) {
  host.child.kill("SIGKILL");
  await host.exited;
}

async function timeStart() {
  const t0 = now();
  const host = start();
  for (;;) {
    try {
      if (await request("GET", "/__version") === 200) break;
    } catch { /* not listening yet */ }
    if (host.child.exitCode !== null) throw new Error(`host exited: ${host.stderr()}`);
    if (now() - t0 > 10000) throw new Error("no answer within 10 s");
    await sleep(1);
  }
  const ms = now() - t0;
  agent.destroy();
  return { ms, host };
}

const rssMiB = (pid) =>
  Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]) / 1024;

function saveBody(bytes) {
  const character = '{"id":"char_1700000000000_q7wz","name":"Maelis Thornwood","level":6,' +
    '"notes":"Keeper of the lantern ledger; owes the ferryman three silver."},';
  const parts = ['{"version":2,"characters":['];
  let length = parts[0].length;
  while (length + character.length + 40 < bytes) { parts.push(character); length += character.length; }
  let body = parts.join("");
  body = body.slice(0, -1) + '],"treasureVault":[],"savedAt":"bench"}';
  return Buffer.from(body.padEnd(bytes, " "));
}

async function saves(body, count, times) {
  for (let i = 0; i < count; i++) {
    const t0 = now();
    const code = await request("POST", "/__app_save", body);
    if (times) times.push(now() - t0);
    if (code !== 200) throw new Error(`save answered ${code}`);
  }
}

// The same bytes written the crash-safe way with no server in between, once.
function bareWrite(body) {
  const target = join(dir, "plain.json");
  {
    const t0 = now();
    const fd = openSync(join(dir, "plain.json.tmp"), "w");
    writeSync(fd, body);
    fsyncSync(fd);
    closeSync(fd);
    renameSync(join(dir, "plain.json.tmp"), target);
    const dirFd = openSync(dir, "r");
    fsyncSync(dirFd);
    closeSync(dirFd);
    return now() - t0;
  }
}

// Opens the flood; returns a function that closes it.
async function flood() {
  const sockets = [];
  const timers = [];
  const open = () => new Promise((r) => {
    const s = net.connect(PORT, "127.0.0.1", () => r(s));
    s.on("error", () => {});
    s.on("close", () => {});
    s.resume();
    sockets.push(s);
    setTimeout(() => r(s), 2000);
  });
  for (let i = 0; i < FLOOD_SLOW; i++) {
    const s = await open();
    s.write(`GET /__version HTTP/1.1\r\nHost: 127.0.0.1:${PORT}\r\n`);
    let n = 0;
    timers.push(setInterval(() => { if (!s.destroyed) s.write(`X-Slow-${n++}: a\r\n`); }, 10000));
  }
  for (let i = 0; i < FLOOD_IDLE; i++) await open();
  return {
    closed: () => sockets.filter((s) => s.destroyed).length,
    end: () => { timers.forEach(clearInterval); sockets.forEach((s) => s.destroy()); },
  };
}

async function versionUnderFlood() {
  const attack = await flood();
  await sleep(500);
  const times = [];
  let failed = 0;
  const t0 = now();
  for (let i = 0; i < FLOOD_PROBES && now() - t0 < FLOOD_BUDGET_MS; i++) {
    const t = now();
    try {
      const code = await request("GET", "/__version", null, { useAgent: false, timeout: PROBE_TIMEOUT_MS });
      if (code !== 200) failed++;
      times.push(now() - t);
    } catch {
      failed++;
      times.push(now() - t);
    }
  }
  const closedByHost = attack.closed();
  attack.end();
  return { times, failed, closedByHost };
}

const hwmMiB = (pid) =>
  Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]) / 1024;

// Keeps `count` connections open whatever the host closes: each one is opened again at once
// and `begin(socket)` starts its slow sending.
function keepOpen(count, begin) {
  const sockets = new Set();
  let stopped = false;
  let reopened = 0;
  const open = () => {
    if (stopped) return;
    const s = net.connect(PORT, "127.0.0.1", () => begin(s));
    s.on("error", () => {});
    s.resume();
    s.on("close", () => {
      clearInterval(s.timer);
      sockets.delete(s);
      if (!stopped) { reopened++; setTimeout(open, 50); }
    });
    sockets.add(s);
  };
  for (let i = 0; i < count; i++) open();
  return {
    reopened: () => reopened,
    end: () => { stopped = true; for (const s of sockets) s.destroy(); },
  };
}

async function trickleCase() {
  const { host } = await timeStart();
  const bodies = keepOpen(TRICKLE_BODIES, (s) => {
    s.write(`POST /__app_save HTTP/1.1\r\nHost: 127.0.0.1:${PORT}\r\nContent-Type: application/json\r\n` +
            `Content-Length: 1048576\r\n\r\n{`);
    s.timer = setInterval(() => { if (!s.destroyed) s.write(" "); }, 1000);
  });
  const heads = keepOpen(TRICKLE_HEADS, (s) => {
    s.write(`GET /__version HTTP/1.1\r\nHost: 127.0.0.1:${PORT}\r\n`);
    let n = 0;
    s.timer = setInterval(() => { if (!s.destroyed) s.write(`X-Slow-${n++}: a\r\n`); }, 10000);
  });
  await sleep(5000);  // past the first seconds of every body
  const times = [];
  let failed = 0;
  for (let i = 0; i < TRICKLE_PROBES; i++) {
    const t = now();
    try {
      if (await request("GET", "/__version", null, { useAgent: false, timeout: PROBE_TIMEOUT_MS }) !== 200) failed++;
    } catch { failed++; }
    times.push(now() - t);
  }
  const browser = await launchChromium();
  let mounted = 0;
  let requestsFailed = 0;
  let requests = 0;
  try {
    for (let i = 0; i < PAGE_LOADS; i++) {
      const context = await browser.newContext();
      const page = await context.newPage();
      page.on("request", () => requests++);
      page.on("requestfailed", () => requestsFailed++);
      try {
        await page.goto(`http://127.0.0.1:${PORT}/`, { timeout: 30000 });
        await page.waitForFunction(() => document.getElementById("root")?.firstElementChild, null, { timeout: 30000 });
        mounted++;
      } catch { /* counted as not mounted */ }
      await context.close();
    }
  } finally {
    await browser.close();
  }
  const reopened = bodies.reopened() + heads.reopened();
  bodies.end();
  heads.end();
  await stop(host);
  return { times, failed, mounted, requests, requestsFailed, reopened };
}

async function unreadCase() {
  const { host } = await timeStart();
  const big = saveBody(32 << 20);
  if (await request("POST", "/__app_save", big) !== 200) throw new Error("32 MiB save refused");
  agent.destroy();
  await sleep(500);
  const before = hwmMiB(host.child.pid);
  const sockets = [];
  for (let i = 0; i < UNREAD_GETS; i++) {
    const s = net.connect(PORT, "127.0.0.1");
    s.on("error", () => {});
    s.pause();  // never read: the reply waits in the host
    s.write(`GET /__app_save HTTP/1.1\r\nHost: 127.0.0.1:${PORT}\r\n\r\n`);
    sockets.push(s);
  }
  await sleep(5000);
  const after = hwmMiB(host.child.pid);
  sockets.forEach((s) => s.destroy());
  await stop(host);
  return { before, after };
}

// 1 MiB saves alone, then beside listings that run without pause; the backups are dated one
// per day of the last 30 days, so that none of them is pruned meanwhile.
async function saveBesideListings() {
  const folder = join(dir, "saves", "backups");
  mkdirSync(folder, { recursive: true });
  const big = saveBody(32 << 20);
  const day = 86400000;
  for (let i = 0; i < LISTED_BACKUPS; i++) {
    const stamp = new Date(Date.now() - i * day).toISOString().slice(0, 10);
    // Flushed, so that the saves measured below do not share the disk with their write-back.
    const fd = openSync(join(folder, `Vaelmoor App Save ${stamp}T00-00-00Z.json`), "w");
    writeSync(fd, big);
    fsyncSync(fd);
    closeSync(fd);
  }
  const { host } = await timeStart();
  const oneMiB = saveBody(1 << 20);
  await saves(oneMiB, 5);
  await request("GET", "/__backups", null, { useAgent: false });
  const alone = [];
  await saves(oneMiB, LISTING_SAVES, alone);
  let listing = true;
  const listed = [];
  const loops = Array.from({ length: LISTINGS }, async () => {
    while (listing) {
      const t = now();
      await request("GET", "/__backups", null, { useAgent: false, timeout: 120000 }).catch(() => {});
      listed.push(now() - t);
    }
  });
  await sleep(100);
  const beside = [];
  await saves(oneMiB, LISTING_SAVES, beside);
  listing = false;
  await Promise.all(loops);
  agent.destroy();
  await stop(host);
  return { alone, beside, listed };
}

try {
  const starts = [];
  for (let i = 0; i < STARTS; i++) {
    const { ms, host } = await timeStart();
    starts.push(ms);
    await stop(host);
  }

  const { host } = await timeStart();
  await sleep(2000);
  const rssIdle = rssMiB(host.child.pid);

  const oneMiB = saveBody(1 << 20);
  const saveTimes = [];
  const plain = [];
  await saves(oneMiB, 5);
  // Each save beside one bare write, turn about, so that both see the same disk (which other
  // programs may be using too).
  for (let i = 0; i < LATENCY_SAVES; i++) {
    await saves(oneMiB, 1, saveTimes);
    plain.push(bareWrite(oneMiB));
  }
  await saves(oneMiB, 1000 - LATENCY_SAVES - 5);
  agent.destroy();
  await sleep(1000);
  const rss1k = rssMiB(host.child.pid);

  const eightMiB = saveBody(8 << 20);
  await saves(eightMiB, 300);
  agent.destroy();
  await sleep(1000);
  const rss300 = rssMiB(host.child.pid);

  const under = await versionUnderFlood();
  const rssFlood = host.child.exitCode === null ? rssMiB(host.child.pid) : NaN;
  await stop(host);
  const listings = await saveBesideListings();

  const trickle = await trickleCase();
  const unread = await unreadCase();

  const f = (x) => x.toFixed(2);
  const mib = (x) => `${x.toFixed(1)} MiB`;
  console.log(`start-up to first /__version: median ${f(median(starts))} ms (${STARTS} starts)`);
  console.log(`executable size: ${(statSync(exeArg).size / 1048576).toFixed(2)} MiB`);
  console.log(`resident memory: idle ${mib(rssIdle)}, after 1000 saves of 1 MiB ${mib(rss1k)}, ` +
              `after 300 saves of 8 MiB ${mib(rss300)}, after the flood ${mib(rssFlood)}`);
  console.log(`POST /__app_save 1 MiB: median ${f(median(saveTimes))} ms, p99 ${f(quantile(saveTimes, 0.99))} ms (${LATENCY_SAVES} saves)`);
  console.log(`bare write+fsync+rename+folder fsync 1 MiB: median ${f(median(plain))} ms`);
  console.log(`ratio (save median / bare median): ${(median(saveTimes) / median(plain)).toFixed(2)}`);
  console.log(`/__version under ${FLOOD_SLOW} slow-header + ${FLOOD_IDLE} idle connections: ` +
              `median ${f(median(under.times))} ms, p99 ${f(quantile(under.times, 0.99))} ms, ` +
              `${under.failed} failed of ${under.times.length}; ${under.closedByHost} flood connections closed by the host`);
  console.log(`/__version under ${TRICKLE_BODIES} trickling bodies + ${TRICKLE_HEADS} slow heads: ` +
              `median ${f(median(trickle.times))} ms, p99 ${f(quantile(trickle.times, 0.99))} ms, ` +
              `${trickle.failed} failed of ${trickle.times.length}; page loads mounted ${trickle.mounted} of ${PAGE_LOADS}, ` +
              `${trickle.requestsFailed} of ${trickle.requests} page requests failed; ` +
              `${trickle.reopened} attacking connections closed by the host (and reopened)`);
  console.log(`peak resident memory (VmHWM) with a 32 MiB save: ${mib(unread.before)} before, ` +
              `${mib(unread.after)} with ${UNREAD_GETS} unread GET /__app_save`);
  console.log(`POST /__app_save 1 MiB with ${LISTED_BACKUPS} backups of 32 MiB: alone median ` +
              `${f(median(listings.alone))} ms; beside ${LISTINGS} listings median ${f(median(listings.beside))} ms, ` +
              `max ${f(Math.max(...listings.beside))} ms (${(median(listings.beside) / median(listings.alone)).toFixed(2)}×); ` +
              `listing median ${f(median(listings.listed))} ms (${listings.listed.length} listings)`);
} finally {
  agent.destroy();
  rmSync(dir, { recursive: true, force: true });
}
process.exit(0);
