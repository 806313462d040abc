// Starts a copy of the built companion in a fresh folder, the way a player would unpack it.
import { spawn } from "node:child_process";
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const REPO_ROOT = resolve(fileURLToPath(new URL("../../..", import.meta.url)));
export const SAVE_FILE_NAME = "Vaelmoor App Save.json";
// The application module the built page loads: the bundle, not the module tree under /src/.
export const APP_ENTRY = "/app/main.js";

const ADDRESS = /http:\/\/127\.0\.0\.1:\d+\/?/;
const START_TIMEOUT_MS = 10_000;
const STOP_TIMEOUT_MS = 5_000;
// Another copy on the probe port (one still stopping, or another suite's) makes a new copy
// refuse to start; wait this long for it to go away.
const BUSY_WAIT_MS = 30_000;
const BUSY_RETRY_MS = 1_000;

export function executablePath() {
  return process.env.VAELMOOR_EXE ? resolve(process.env.VAELMOOR_EXE) : join(REPO_ROOT, "build", "vaelmoor-companion");
}

function waitForAddress(child, exited, output) {
  return new Promise((resolvePromise, reject) => {
    const timer = setTimeout(() => reject(new Error(`the host printed no address within ${START_TIMEOUT_MS} ms:\n${output.text}`)), START_TIMEOUT_MS);
    child.stdout.on("data", () => {
      const match = ADDRESS.exec(output.stdout);
      if (!match) return;
      clearTimeout(timer);
      resolvePromise(match[0].replace(/\/?$/, "/"));
    });
    exited.then(({ code, signal }) => {
      clearTimeout(timer);
      reject(new Error(`the host ended before serving (code ${code}, signal ${signal}):\n${output.text}`));
    });
  });
}

/**
 * Copies the executable into a new temporary folder, or into `folder` (a stopped copy's, kept
 * with `stop({ keepFolder: true })`, to start it again), with `save` beside it as the portable
 * save file (an object is written as JSON, a string as it is), starts it headless and waits
 * for the address it prints. The copy's user folders point into the temporary folder too.
 * While another copy answers on the probe port, it retries for up to 30 s.
 */
export async function startHost(options = {}) {
  const deadline = Date.now() + BUSY_WAIT_MS;
  for (;;) {
    try {
      return await startHostOnce(options);
    } catch (error) {
      if (!error.anotherCopyRunning || Date.now() > deadline) throw error;
      await new Promise((resolve) => setTimeout(resolve, BUSY_RETRY_MS));
    }
  }
}

async function startHostOnce({ save, folder }) {
  const exe = executablePath();
  if (!existsSync(exe)) throw new Error(`${exe} does not exist: build it first (cmake --build build)`);
  const dir = folder ?? mkdtempSync(join(tmpdir(), "vaelmoor-e2e-"));
  const copy = join(dir, basename(exe));
  copyFileSync(exe, copy);
  chmodSync(copy, 0o755);
  if (save !== undefined) writeFileSync(join(dir, SAVE_FILE_NAME), typeof save === "string" ? save : JSON.stringify(save));
  const home = join(dir, "home");
  mkdirSync(home, { recursive: true });

  const child = spawn(copy, ["-no-browser"], {
    cwd: dir,
    stdio: ["ignore", "pipe", "pipe"],
    env: { ...process.env, HOME: home, XDG_DATA_HOME: join(home, "data"), XDG_CONFIG_HOME: join(home, "config"), XDG_CACHE_HOME: join(home, "cache"), LOCALAPPDATA: join(home, "local") },
  });
  const output = { stdout: "", stderr: "", get text() { return `stdout:\n${this.stdout}\nstderr:\n${this.stderr}`; } };
  child.stdout.setEncoding("utf8").on("data", (chunk) => (output.stdout += chunk));
  child.stderr.setEncoding("utf8").on("data", (chunk) => (output.stderr += chunk));
  let running = true;
  const exited = new Promise((resolvePromise) => {
    // "close" rather than "exit": the output is complete by then.
    child.once("close", (code, signal) => {
      running = false;
      resolvePromise({ code, signal, at: performance.now() });
    });
  });

  const host = {
    dir,
    pid: child.pid,
    exited,
    output,
    isRunning: () => running,
    async stop({ keepFolder = false } = {}) {
      if (running) {
        process.kill(child.pid, "SIGTERM");
        const late = setTimeout(() => running && process.kill(child.pid, "SIGKILL"), STOP_TIMEOUT_MS);
        await exited;
        clearTimeout(late);
      }
      if (!keepFolder) rmSync(dir, { recursive: true, force: true });
    },
  };
  try {
    host.url = await waitForAddress(child, exited, output);
  } catch (error) {
    await host.stop();
    error.anotherCopyRunning = /already running/.test(output.stderr);
    throw error;
  }
  return host;
}
