// Playing with the keyboard alone, in Chromium against the real host: the focus stays on the
// control that was pressed, dialogs take the focus, keep Tab inside and give it back on Escape,
// and menus answer the arrow keys.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";

const open = useCompanion();

async function sheet(t) {
  const session = await open(t);
  session.page.on("dialog", (dialog) => dialog.accept(dialog.defaultValue()).catch(() => {}));
  await session.page.waitForSelector('[aria-label="Current hit points"]');
  return session;
}

const hitPoints = (page) => page.locator('[aria-label="Current hit points"] span').first().textContent().then(Number);
const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  return { tag: element.tagName, text: element.textContent.trim(), label: element.getAttribute("aria-label"), title: element.getAttribute("title"), dialog: element.closest("[data-dialog]")?.getAttribute("data-dialog") ?? null };
});

// Presses Tab until `matches` holds for the focused element (at most `limit` times).
async function tabTo(page, matches, limit = 80) {
  for (let i = 0; i < limit; i += 1) {
    await page.keyboard.press("Tab");
    if (matches(await focused(page))) return;
  }
  throw new Error("the control was never reached with Tab");
}

describe("the keyboard alone", () => {
  test("Enter on the −1 HP button three times: HP down by 3 and the focus still on the button", async (t) => {
    const { page } = await sheet(t);
    const before = await hitPoints(page);
    await tabTo(page, (element) => element.title === "Lose 1 HP");
    for (let i = 0; i < 3; i += 1) await page.keyboard.press("Enter");
    await page.waitForFunction((hp) => document.querySelector('[aria-label="Current hit points"] span').textContent === String(hp), before - 3);
    assert.equal((await focused(page)).title, "Lose 1 HP");
  });

  for (const [opener, dialog, firstControl] of [
    ["Dice Roller", "dice-roller", null],
    ["Conditions", "conditions", "Search conditions"],
  ]) {
    test(`the ${opener} takes the focus, keeps Tab inside, and Escape gives it back to its button`, async (t) => {
      const { page } = await sheet(t);
      await tabTo(page, (element) => element.dialog === null && element.text.endsWith(opener));
      await page.keyboard.press("Enter");
      await page.waitForSelector(`[data-dialog="${dialog}"]`);
      await page.waitForFunction((key) => document.activeElement.closest(`[data-dialog="${key}"]`) !== null, dialog);
      if (firstControl) assert.equal((await focused(page)).label, firstControl);
      for (let i = 0; i < 60; i += 1) {
        await page.keyboard.press(i % 7 === 6 ? "Shift+Tab" : "Tab");
        assert.equal((await focused(page)).dialog, dialog, `Tab ${i + 1} stayed inside`);
      }
      await screenshot(page, `keyboard-${dialog}`);
      await page.keyboard.press("Escape");
      await page.waitForSelector(`[data-dialog="${dialog}"]`, { state: "detached" });
      const back = await focused(page);
      assert.ok(back.text.endsWith(opener), `the focus went back to "${opener}", not to ${JSON.stringify(back)}`);
    });
  }

  test("the roster menu answers the arrow keys and Escape returns to its button", async (t) => {
    const { page } = await sheet(t);
    await tabTo(page, (element) => element.tag === "BUTTON" && element.text.includes("Valerius"));
    await page.keyboard.press("Enter");
    await page.waitForSelector('[data-dialog="roster-menu"]');
    await page.waitForFunction(() => document.activeElement.getAttribute("role") === "menuitem");
    const first = await focused(page);
    await page.keyboard.press("ArrowDown");
    assert.notDeepEqual(await focused(page), first);
    await page.keyboard.press("ArrowUp");
    assert.deepEqual(await focused(page), first);
    await page.keyboard.press("Escape");
    await page.waitForSelector('[data-dialog="roster-menu"]', { state: "detached" });
    assert.match((await focused(page)).text, /Valerius/);
  });

  test("the name editor closes on Escape wherever its focus is, and Enter saves", async (t) => {
    const { page } = await sheet(t);
    await page.click('[title="Click to edit the character\'s name"]');
    await page.waitForSelector('[data-dialog="name-editor"]');
    await page.keyboard.press("Tab"); // to Cancel / Save, off the field
    await page.keyboard.press("Escape");
    await page.waitForSelector('[data-dialog="name-editor"]', { state: "detached" });
  });

  // The Enter that saves must not also press the name button the focus returns to.
  for (const [field, title, typed, shown] of [
    ["character name", "Click to edit the character's name", "  Sable Wren ", "Sable Wren"],
    ["player name", "Click to edit the player's name", "Ilse", "Ilse"],
  ]) {
    test(`Enter in the ${field} editor saves it and the editor stays closed`, async (t) => {
      const { page } = await sheet(t);
      const opener = `button[title="${title}"]`;
      await page.focus(opener);
      await page.keyboard.press("Enter");
      await page.waitForSelector('[data-dialog="name-editor"] input');
      await page.waitForFunction(() => document.activeElement?.closest('[data-dialog="name-editor"]') !== null);
      await page.keyboard.press("ControlOrMeta+A");
      await page.keyboard.type(typed);
      await page.keyboard.press("Enter");
      await page.waitForTimeout(300);
      assert.equal(await page.locator('[data-dialog="name-editor"]').count(), 0, "the same Enter opened the editor again");
      assert.equal((await focused(page)).title, title, "the focus is back on the name button");
      assert.ok((await page.locator(opener).textContent()).includes(shown), `the button shows "${shown}"`);
    });
  }
});
