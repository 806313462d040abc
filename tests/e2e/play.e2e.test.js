// A player's session against the real host: the sheet, rests, the dice roller, the condition
// tracker, the roster menu and the header's file actions, and nothing lost across a page reload
// or a restart of the host. Screenshots of the main screens go to build/e2e-artifacts/.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { nextDice, openSheet, saveOf } from "./support/play.mjs";
import { SAVE_FILE_NAME } from "./support/host.mjs";
import { storedCopy, waitForCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const FIGHTER_LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 3, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 };

// A dwarf fighter on his last hit point, with Unwavering ready.
const brannoc = {
  id: "char_1730000000000_brnc",
  name: "Brannoc Ironhold",
  playerName: "Player 1",
  race: "Dwarf",
  totalLevel: 3,
  classLevels: FIGHTER_LEVELS,
  attributes: { STR: 4, DEX: 2, CON: 4, INT: 2, WIS: 2, CHA: 1 },
  currentHp: 1,
  focus: 2,
  coins: 20,
  socialLevel: 1,
  skills: [
    {
      id: "fighter_unwavering",
      name: "Unwavering",
      className: "Fighter",
      description: "When you drop to 0 HP or less, you don't become Dying until the end of your next activation.",
      typeTags: ["Rest"],
      origin: "Class",
      exhausted: false,
    },
  ],
  inventory: [],
  equippedItems: [],
  attacks: [],
  activeConditions: [],
  followers: [],
};

// Opens the companion and waits for the sheet. Every browser question is kept and answered as a
// player pressing OK would: yes, or a prompt's preset answer.
const play = (t, options = {}) => openSheet(open, t, options);

// Dialogs arrive through an event; give the page a moment to raise them.
async function waitForDialog(session, pattern) {
  for (let i = 0; i < 50; i += 1) {
    const found = session.dialogs.find((message) => pattern.test(message));
    if (found) return found;
    await session.page.waitForTimeout(50);
  }
  assert.fail(`no dialog matched ${pattern}; seen: ${JSON.stringify(session.dialogs)}`);
}

const bigNumber = (page, label) => page.locator(`[aria-label="${label}"] span`).first().textContent().then(Number);
const hitPoints = (page) => bigNumber(page, "Current hit points");
const focus = (page) => bigNumber(page, "Current Focus");
const shownOnSheet = (page, text) => page.locator("main").getByText(text, { exact: true }).first().waitFor();
const button = (page, name) => page.getByRole("button", { name, exact: true });
// The stored roster once the saves waiting for the next frame are written.
const roster = async (page) => (await storedCopy(page)).characters;
const activeId = async (page) => (await storedCopy(page)).activeId;

// Waits until every write to the host's save file has landed.
const fileWritesSettled = (page) =>
  page.evaluate(async () => (await import("/app/utils/storage.js")).whenSaveFileSettled());


async function closeDiceRoller(page) {
  await page.getByLabel("Close dice roller").click();
  await page.getByLabel("Close dice roller").waitFor({ state: "detached" });
}

describe("playing a character", () => {
  test("fresh start, rests, an advantage roll, export and import, reload and restart keep everything", async (t) => {
    const first = await play(t);
    const { page, host } = first;
    await shownOnSheet(page, "Valerius the Bold");
    assert.equal(await hitPoints(page), 9);
    await screenshot(page, "sheet");

    for (let i = 0; i < 3; i += 1) await page.click('button[title="Lose 1 HP"]');
    assert.equal(await hitPoints(page), 6);
    // Grinding teeth rolls its healing, so the dice sound is first fetched here.
    const sound = page.waitForResponse((response) => new URL(response.url()).pathname === "/assets/dice-roll.mp3");
    await page.locator("li", { hasText: "Grinding teeth" }).getByRole("checkbox").check();
    await page.getByRole("button", { name: "Exhausted (1)" }).waitFor();

    await button(page, "Long Rest (8h)").click();
    const soundReply = await sound;
    assert.ok([200, 206].includes(soundReply.status()), `the dice sound answered ${soundReply.status()}`);
    assert.equal(soundReply.headers()["content-type"], "audio/mpeg");
    const rested = await waitForDialog(first, /Long Rest completed!/);
    assert.match(rested, /^alert: Long Rest completed! Recovered \+\d+ HP \(\d roll \+ 3 CON\)\. All skills have been recharged!$/);
    assert.equal(await hitPoints(page), 9, "6 HP plus at least 4 is capped at the maximum of 9");
    await page.getByRole("button", { name: "Exhausted (0)" }).waitFor();

    await page.click('button[title="Lose 1 HP"]');
    await page.click('button[title="Lose 1 HP"]');
    assert.equal(await hitPoints(page), 7);

    // An advantage test whose first die fails is rerolled: both dice are shown.
    await page.click('button[title="Open Dice Roller"]');
    await button(page, "Advantage (Easy)").click();
    await nextDice(page, [6, 2]);
    await button(page, "Roll STR Test").click();
    await page.getByText("★ Advantage: first roll failed, rerolled").waitFor();
    await page.getByText("Reroll once only if you fail").waitFor();
    await page.getByText("Failure (6)").waitFor();
    await page.getByText("Rolled 2").first().waitFor();
    await screenshot(page, "dice-roller");
    await closeDiceRoller(page);

    // Export through the header: the file lands in saves/ beside the executable.
    await button(page, "Export Character").click();
    const exported = await waitForDialog(first, /Character exported to saves\//);
    const fileName = exported.replace("alert: Character exported to saves/", "");
    const exportPath = join(host.dir, "saves", fileName);
    assert.ok(existsSync(exportPath), `${exportPath} exists`);
    const exportedRecord = JSON.parse(readFileSync(exportPath, "utf8"));
    assert.equal(exportedRecord.name, "Valerius the Bold");
    assert.equal(exportedRecord.currentHp, 7);

    // ... and comes back through the header as a second character, under a new id, made active.
    const chooser = page.waitForEvent("filechooser");
    await button(page, "Import Character").click();
    await (await chooser).setFiles(exportPath);
    await waitForDialog(first, /Character imported successfully!/);
    const afterImport = await roster(page);
    assert.equal(afterImport.length, 2);
    assert.notEqual(afterImport[0].id, afterImport[1].id);
    assert.equal(afterImport[0].currentHp, 7);
    assert.equal(await activeId(page), afterImport[0].id);

    // A reload keeps everything.
    await page.reload();
    await page.waitForSelector('[aria-label="Current hit points"]');
    assert.deepEqual((await roster(page)).map((c) => [c.id, c.name, c.currentHp]), afterImport.map((c) => [c.id, c.name, c.currentHp]));
    assert.equal(await activeId(page), afterImport[0].id);
    assert.equal(await hitPoints(page), 7);

    // A restart of the host reads it all back from its save file.
    await fileWritesSettled(page);
    const carried = readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8");
    assert.deepEqual(JSON.parse(carried).characters.map((c) => c.id), afterImport.map((c) => c.id));
    await first.context.close();
    await host.stop();

    const second = await play(t, { save: carried });
    assert.deepEqual((await roster(second.page)).map((c) => [c.id, c.name, c.currentHp]), afterImport.map((c) => [c.id, c.name, c.currentHp]));
    assert.equal(await activeId(second.page), afterImport[0].id);
    assert.equal(await hitPoints(second.page), 7);
    assert.deepEqual(second.pageErrors, []);
  });

  test("losing the last hit point with Unwavering ready asks once and keeps the character out of Dying", async (t) => {
    const session = await play(t, { save: saveOf(brannoc) });
    const { page } = session;
    assert.equal(await hitPoints(page), 1);
    await page.click('button[title="Lose 1 HP"]');
    await waitForDialog(session, /^alert: You don't become Dying/);
    assert.deepEqual(session.dialogs.filter((d) => d.startsWith("confirm")), ["confirm: Use Unwavering?"]);
    assert.equal(await hitPoints(page), 0);
    await button(page, "End protection").waitFor();
    const [stored] = await roster(page);
    assert.equal(stored.unwaveringActive, true);
    assert.ok(!stored.activeConditions.includes("Dying"), `conditions: ${stored.activeConditions}`);
    assert.equal(stored.skills.find((s) => s.name === "Unwavering").exhausted, true);
  });

  test("the condition tracker applies Cursed, and Cursed holds Focus unless it is set by hand", async (t) => {
    const session = await play(t);
    const { page } = session;
    assert.equal(await focus(page), 1);

    await page.getByRole("button", { name: "Conditions", exact: true }).click();
    await page.getByLabel("Search conditions").fill("Cursed");
    await page.click('[data-condition="Cursed"]');
    await page.locator('[data-active-condition="Cursed"]').waitFor();
    await screenshot(page, "condition-tracker");
    await page.getByLabel("Close conditions").click();
    assert.ok((await roster(page))[0].activeConditions.includes("Cursed"));

    // A critical STR test (a 4 against STR 4) would earn Focus; under Cursed it is a plain
    // success, and the card says so.
    await nextDice(page, [4]);
    await page.click('button[title="Roll a STR test"]');
    await page.getByText("Cursed: critical treated as success.").waitFor();
    assert.equal(await page.locator("[data-newest-roll] [data-badge]").textContent(), "SUCCESS");
    await screenshot(page, "cursed-roll-card");
    await closeDiceRoller(page);
    assert.equal(await focus(page), 1, "Focus is held under Cursed");

    await page.click('[aria-label="Focus pip 3"]');
    // The click is answered on the next frame and stored after it.
    await waitForCopy(page, (copy) => copy.characters[0].focus === 3);
    assert.equal(await focus(page), 3, "a pip is a manual setting and may raise Focus");
  });

  test("a critical under Crash shows no Focus on the card and earns none", async (t) => {
    const session = await play(t, { save: saveOf({ ...brannoc, currentHp: 9, activeConditions: ["Crash"] }) });
    const { page } = session;
    await nextDice(page, [4]);
    await page.click('button[title="Roll a STR test"]');
    await page.getByText("Crash: a critical earns no Focus.").waitFor();
    assert.equal(await page.locator("[data-newest-roll] [data-badge]").textContent(), "CRITICAL! (no Focus)");
    await screenshot(page, "crash-roll-card");
    await closeDiceRoller(page);
    assert.equal(await focus(page), 2);
    assert.equal((await roster(page))[0].focus, 2);
  });

  test("a Defense roll against 7 shows its real target on the roller's TN tab", async (t) => {
    const session = await play(t, { save: saveOf({ ...brannoc, magicArmorDefense: 7 }) });
    const { page } = session;
    await nextDice(page, [6]);
    await button(page, "Defense Roll").click();
    await page.getByText("SUCCESS! Defense roll 6 <= 7. Reduce Normal/Silver damage by 6.").waitFor();
    const slider = page.getByLabel("Target number");
    assert.deepEqual(await slider.evaluate((input) => [input.max, input.value]), ["7", "7"]);
    await page.getByText("TN 7 (Easiest)").waitFor();
    // The roller's own Defense button names the same target as the sheet's.
    assert.match(await page.locator("[data-defense-roll]").textContent(), /Defense Roll \(TN 7\)$/);
    await screenshot(page, "defense-roll-tn-7");
    await closeDiceRoller(page);
  });

  test("deleting the last character replaces it with a fresh random one", async (t) => {
    const session = await play(t);
    const { page } = session;
    const [valerius] = await roster(page);
    await page.click("header button[aria-haspopup=menu]");
    await page.click('button[title="Delete character"]');
    await waitForDialog(session, /^confirm: Are you sure you want to delete Valerius the Bold\? Since this is your last character/);
    await waitForCopy(page, (copy) => copy.characters[0].id !== valerius.id);
    const after = await roster(page);
    assert.equal(after.length, 1);
    assert.notEqual(after[0].name, "Valerius the Bold");
    assert.equal(await activeId(page), after[0].id);
    await shownOnSheet(page, after[0].name);
  });

  // The slider commits each step while it is dragged, and the re-render must not take it from
  // under the pointer. Drag the whole way with the mouse, as a player would.
  test("dragging the max-Focus slider from 6 down to 2 lands on 2, following every step", async (t) => {
    const { page } = await play(t);
    const slider = page.locator('input[name="max-focus"]');
    const box = await slider.boundingBox();
    const y = box.y + box.height / 2;
    const at = (value) => box.x + (box.width * value) / 6;
    await page.mouse.move(at(6) - 2, y);
    await page.mouse.down();
    for (let step = 1; step <= 5; step += 1) await page.mouse.move(at(6) - ((at(6) - at(2)) * step) / 10, y);
    await waitForCopy(page, (copy) => copy.characters[0].maxFocus === 4);
    assert.ok(await page.locator('[aria-label="Focus pip 5"]').isDisabled(), "the sheet follows while the button is still down");
    for (let step = 6; step <= 10; step += 1) await page.mouse.move(at(6) - ((at(6) - at(2)) * step) / 10, y);
    await page.mouse.up();
    await waitForCopy(page, (copy) => copy.characters[0].maxFocus === 2);
    assert.equal(await slider.inputValue(), "2");
    assert.ok(await page.locator('[aria-label="Focus pip 3"]').isDisabled(), "pips above the maximum are disabled");
  });
});
