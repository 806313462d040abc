#!/usr/bin/env node
// Host footprint and latency, measured on an already built executable (builds nothing):
//   node bench/host-bench.mjs [path/to/vaelmoor-companion]   (default build/vaelmoor-companion)
// Prints: start-up to the first answered /__version (median of several starts), idle resident
// memory headless, executable size, and the median/p99 latency of a 1 MiB POST /__app_save
// next to the median of a plain write+flush+rename of the same bytes in the same folder.
// The executable is copied into a temporary folder, so its save file lands there. Linux only
// (resident memory comes from /proc). Port 32145 must be free.
import { spawn } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync, statSync, readFileSync, openSync, writeSync,
         fsyncSync, closeSync, renameSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import http from "node:http";

const exeArg = resolve(process.argv[2] || "build/vaelmoor-companion");
const STARTS = 7;
const SAVES = 200;

const dir = mkdtempSync(join(tmpdir(), "vaelmoor-bench-"));
const exe = join(dir, "vaelmoor-companion");
copyFileSync(exeArg, exe);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const now = () => Number(process.hrtime.bigint()) / 1e6;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)]; };
const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });

function request(port, method, path, body) {
  return new Promise((resolveReq, reject) => {
    const req = http.request({ host: "127.0.0.1", port, method, path, agent,
      headers: body ? { "Content-Type": "application/json", "Content-Length": body.length } : {} },
      (res) => { res.resume(); res.on("end", () => resolveReq(res.statusCode)); });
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
      if (await request(32145, "GET", "/__version") === 200) break;
    } catch { /* not listening yet */ }
    if (host.child.exitCode !== null) throw new Error(`host exited: ${host.stderr()}`);
    if (now() - t0 > 10000) throw new Error("no answer within 10 s");
    await sleep(1);
  }
  const ms = now() - t0;
  agent.destroy();
  return { ms, host };
}

function saveBody(bytes) {
  const character = '{"id":"char_1700000000000_q7wz","name":"Maelis Thornwood","level":6,' +
    '"notes":"Keeper of the lantern ledger; owes the ferryman three silver."},';
  let body = '{"version":2,"characters":[';
  while (body.length + character.length + 40 < bytes) body += character;
  body = body.slice(0, -1) + '],"treasureVault":[],"savedAt":"bench"}';
  return Buffer.from(body.padEnd(bytes, " "));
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
  const status = readFileSync(`/proc/${host.child.pid}/status`, "utf8");
  const rssKiB = Number(/VmRSS:\s+(\d+)/.exec(status)[1]);

  const body = saveBody(1 << 20);
  for (let i = 0; i < 5; i++) await request(32145, "POST", "/__app_save", body);
  const saves = [];
  for (let i = 0; i < SAVES; i++) {
    const t0 = now();
    const code = await request(32145, "POST", "/__app_save", body);
    saves.push(now() - t0);
    if (code !== 200) throw new Error(`save answered ${code}`);
  }
  await stop(host);

  const plain = [];
  const target = join(dir, "plain.json");
  for (let i = 0; i < SAVES; i++) {
    const t0 = now();
    const fd = openSync(join(dir, "plain.json.tmp"), "w");
    writeSync(fd, body);
    fsyncSync(fd);
    closeSync(fd);
    renameSync(join(dir, "plain.json.tmp"), target);
    plain.push(now() - t0);
  }

  const f = (x) => x.toFixed(2);
  console.log(`start-up to first /__version: median ${f(median(starts))} ms (${STARTS} starts)`);
  console.log(`idle resident memory (headless): ${(rssKiB / 1024).toFixed(1)} MiB`);
  console.log(`executable size: ${(statSync(exeArg).size / 1048576).toFixed(2)} MiB`);
  console.log(`POST /__app_save 1 MiB: median ${f(median(saves))} ms, p99 ${f(quantile(saves, 0.99))} ms (${SAVES} saves)`);
  console.log(`plain write+fsync+rename 1 MiB: median ${f(median(plain))} ms`);
  console.log(`ratio (save median / plain median): ${(median(saves) / median(plain)).toFixed(2)}`);
} finally {
  agent.destroy();
  rmSync(dir, { recursive: true, force: true });
}
