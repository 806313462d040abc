import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { useCompanion } from "./support/fixture.mjs";

const open = useCompanion();
const HEARTBEAT_MS = 5000;
const SHUTDOWN_GRACE_MS = 5000;

function mounted(page) {
  return page.waitForFunction(() => document.getElementById("root").firstElementChild !== null);
}

describe("host lifetime", () => {
  test("heartbeats reach the host and cancel a pending shutdown", async (t) => {
    const heartbeats = [];
    const { page, host } = await open(t, {
      beforeOpen: (context, page) =>
        page.on("response", (response) => {
          if (new URL(response.url()).pathname === "/__heartbeat") heartbeats.push({ status: response.status(), at: performance.now() });
        }),
    });
    await mounted(page);
    await page.waitForResponse((response) => new URL(response.url()).pathname === "/__heartbeat", { timeout: HEARTBEAT_MS + 2000 });

    // A shutdown request between two heartbeats: the next heartbeat must cancel it.
    await sleep(1500);
    const response = await fetch(new URL("/__shutdown", host.url), { method: "POST", body: "close" });
    assert.equal(response.status, 204);
    await sleep(SHUTDOWN_GRACE_MS + 1500);

    assert.equal(host.isRunning(), true, "the host stopped although heartbeats kept coming");
    assert.ok(heartbeats.length >= 2, `${heartbeats.length} heartbeats seen`);
    assert.ok(heartbeats.every((beat) => beat.status === 204));
  });

  test("closing the page sends the beacon and the headless host stops about 5 s later", async (t) => {
    const { page, host } = await open(t);
    await mounted(page);
    const closedAt = performance.now();
    await page.close({ runBeforeUnload: true });

    const outcome = await Promise.race([host.exited, sleep(SHUTDOWN_GRACE_MS + 5000).then(() => null)]);
    assert.ok(outcome, "the host was still running 10 s after the page closed");
    const seconds = (outcome.at - closedAt) / 1000;
    assert.equal(outcome.code, 0, host.output.text);
    assert.ok(seconds >= 4.5 && seconds <= 7.5, `stopped ${seconds.toFixed(1)} s after the page closed`);
  });
});
