// Nothing lost, nothing falsely reported, against the real host: edits made while the host is
// stopped survive its restart, a save file that cannot be written is shown with the host's
// reason, a second window follows the first one's changes, and a reload keeps the host running.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { useCompanion } from "./support/fixture.mjs";
import { fighterOf, saveOf } from "./support/play.mjs";
import { SAVE_FILE_NAME, startHost } from "./support/host.mjs";

const open = useCompanion();

const maren = fighterOf("char_1730000000000_mrn1", "Maren Stillwater");
const save = saveOf(maren);

const HP = '[aria-label="Current hit points"]';
const hitPoints = (page) => page.locator(`${HP} span`).first().textContent().then(Number);
const loseOne = (page) => page.click('button[title="Lose 1 HP"]');
const problemBanner = (page) => page.locator("[data-save-problem]");
const fileWritesSettled = (page) => page.evaluate(async () => (await import("/app/utils/storage.js")).whenSaveFileSettled());
const savedHp = (host) => JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8")).characters[0].currentHp;

async function openSheet(t, options) {
  const session = await open(t, options);
  await session.page.waitForSelector(HP);
  return session;
}

describe("nothing lost, nothing falsely reported", () => {
  test("edits made while the host is stopped are kept through its restart and reach the file", async (t) => {
    const { page, host } = await openSheet(t, { save });
    await loseOne(page);
    await fileWritesSettled(page);
    assert.equal(savedHp(host), 8);

    await host.stop({ keepFolder: true });
    await loseOne(page);
    await loseOne(page);
    await fileWritesSettled(page);
    await problemBanner(page).waitFor();
    assert.match(await problemBanner(page).textContent(), /Changes are kept in this browser; the save file beside the program could not be updated: the program is not running/);

    const restarted = await startHost({ folder: host.dir });
    t.after(() => restarted.stop());
    assert.equal(restarted.url, host.url, "the same address, so the same browser storage");
    await page.reload();
    await page.waitForSelector(HP);
    assert.equal(await hitPoints(page), 6, "the offline edits win over the older file");
    await fileWritesSettled(page);
    assert.equal(savedHp(restarted), 6, "and are sent to the file at once");
    assert.equal(await problemBanner(page).count(), 0);
  });

  test("when the host comes back, the first heartbeat it answers sends the kept edits and clears the banner", async (t) => {
    const { page, host } = await openSheet(t, { save });
    await fileWritesSettled(page); // loads the module while the host still serves it
    await host.stop({ keepFolder: true });
    await loseOne(page);
    await fileWritesSettled(page);
    await problemBanner(page).waitFor();

    const restarted = await startHost({ folder: host.dir });
    t.after(() => restarted.stop());
    assert.equal(restarted.url, host.url);
    // No change and no reload: the heartbeat (every 5 s) is what brings the file up to date.
    await problemBanner(page).waitFor({ state: "detached", timeout: 8000 });
    await fileWritesSettled(page);
    assert.equal(savedHp(restarted), 8);
    assert.equal(await hitPoints(page), 8);
  });

  test("a save file that cannot be written shows the host's reason until a write works again", async (t) => {
    const { page, host } = await openSheet(t, { save });
    const file = join(host.dir, SAVE_FILE_NAME);
    rmSync(file);
    mkdirSync(file); // a folder in the way of the save file
    await loseOne(page);
    await fileWritesSettled(page);
    const text = await problemBanner(page).textContent();
    assert.match(text, /could not be updated: /);
    assert.doesNotMatch(text, /not running/, "the reason is the host's own");

    rmSync(file, { recursive: true });
    await loseOne(page);
    await fileWritesSettled(page);
    assert.equal(await problemBanner(page).count(), 0);
    assert.equal(savedHp(host), 7);
  });

  test("a second window follows the first one's changes and says so", async (t) => {
    const { page, context } = await openSheet(t, { save });
    const other = await context.newPage();
    await other.goto(page.url());
    await other.waitForSelector(HP);

    await loseOne(page);
    await other.waitForFunction((selector) => document.querySelector(`${selector} span`).textContent === "8", HP);
    assert.match(await other.locator("[data-window-notice]").textContent(), /changed in another window/);

    // Its next change builds on the first window's one.
    await loseOne(other);
    await page.waitForFunction((selector) => document.querySelector(`${selector} span`).textContent === "7", HP);
    await fileWritesSettled(other);
  });

  test("a reload in browser mode keeps the host running", async (t) => {
    const { page, host } = await openSheet(t, { save });
    await page.reload();
    await page.waitForSelector(HP);
    await sleep(10_000);
    assert.equal(host.isRunning(), true);
  });
});
