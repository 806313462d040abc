// The host's promises to the page, seen from Chromium: the policy refuses what the client must
// never do, nothing can frame the app, and trickling uploads from another program on this
// computer do not keep the page from loading.
import assert from "node:assert/strict";
import net from "node:net";
import { after, before, test } from "node:test";
import { launchChromium } from "./support/browser.mjs";
import { watchPolicy } from "./support/fixture.mjs";
import { startHost } from "./support/host.mjs";

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

async function openApp(t) {
  const host = await startHost();
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  t.after(async () => {
    await context.close().catch(() => {});
    await host.stop();
  });
  const violations = [];
  await watchPolicy(context, violations);
  return { host, context, violations };
}

const mounted = (page) =>
  page.waitForFunction(() => document.getElementById("root")?.firstElementChild, null, { timeout: 20000 });

test("the app mounts under its policy, which refuses eval, inline handlers and foreign scripts", async (t) => {
  const { host, context, violations } = await openApp(t);
  const page = await context.newPage();
  await page.goto(host.url);
  await mounted(page);
  assert.deepEqual(violations, [], "the client itself broke the policy");

  const refused = await page.evaluate(async () => {
    // Past the tool's own call, so that what follows runs as the page's own code would.
    await new Promise((resolve) => setTimeout(resolve, 0));
    const out = {};
    try {
      // eslint-disable-next-line no-new-func
      new Function("return 1 + 1")();
      out.eval = "ran";
    } catch (error) {
      out.eval = error.name;
    }
    window.__handlerRan = false;
    const button = document.createElement("button");
    button.setAttribute("onclick", "window.__handlerRan = true");
    document.body.append(button);
    button.click();
    out.handler = window.__handlerRan;
    out.foreign = await new Promise((resolve) => {
      const script = document.createElement("script");
      script.src = "http://127.0.0.2:9/evil.js";
      script.onload = () => resolve("loaded");
      script.onerror = () => resolve("refused");
      document.head.append(script);
    });
    return out;
  });
  assert.equal(refused.eval, "EvalError");
  assert.equal(refused.handler, false);
  assert.equal(refused.foreign, "refused");
  await page.waitForTimeout(200);
  assert.ok(violations.some((v) => /script-src/.test(v)), `no violation seen: ${violations.join(" | ")}`);
});

test("another page cannot frame the app", async (t) => {
  const { host, context } = await openApp(t);
  const page = await context.newPage();
  // Any page of another origin (a served file, another local port) tries to frame it.
  await page.route("http://127.0.0.1:9/frame.html", (route) =>
    route.fulfill({ contentType: "text/html", body: `<iframe id="f" src="${host.url}" width="800" height="600"></iframe>` }));
  await page.goto("http://127.0.0.1:9/frame.html");
  await page.waitForTimeout(1500);
  const child = page.frames().find((f) => f !== page.mainFrame());
  assert.ok(child, "no frame at all");
  const hasApp = await child.evaluate(() => Boolean(document.getElementById("root"))).catch(() => false);
  assert.equal(hasApp, false, "the app loaded inside another page's frame");
});

test("the page loads and saves while 128 uploads trickle in", async (t) => {
  const { host, context, violations } = await openApp(t);
  const port = Number(new URL(host.url).port);
  const sockets = new Set();
  let stopped = false;
  const open = () => {
    if (stopped) return;
    const s = net.connect(port, "127.0.0.1", () => {
      s.write(`POST /__app_save HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nContent-Length: 1000000\r\n\r\n{`);
      s.timer = setInterval(() => s.write(" "), 1000);
    });
    s.on("error", () => {});
    s.resume();
    s.on("close", () => {
      clearInterval(s.timer);
      sockets.delete(s);
      setTimeout(open, 50);
    });
    sockets.add(s);
  };
  t.after(() => {
    stopped = true;
    for (const s of sockets) s.destroy();
  });
  for (let i = 0; i < 128; i++) open();
  await new Promise((r) => setTimeout(r, 1000));

  const failed = [];
  for (let load = 0; load < 3; load++) {
    const page = await context.newPage();
    page.on("requestfailed", (request) => failed.push(`${request.url()} ${request.failure()?.errorText}`));
    const saves = [];
    page.on("response", (response) => {
      if (response.url().endsWith("/__app_save") && response.request().method() === "POST") saves.push(response.status());
    });
    await page.goto(host.url);
    await mounted(page);
    // One change the page mirrors to the host, answered like any other.
    const status = await page.evaluate(async () => (await fetch("/__app_save", {
      method: "POST", headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ characters: [], treasureVault: [] }),
    })).status);
    assert.equal(status, 200, `load ${load}: the save was not answered`);
    assert.ok(saves.every((s) => s === 200), `load ${load}: page saves ${saves}`);
    await page.close();
  }
  assert.deepEqual(failed, []);
  assert.deepEqual(violations, []);
});
