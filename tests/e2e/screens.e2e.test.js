// Legibility and small screens, in Chromium against the real host: an accessibility audit of the
// sheet, the dice roller and the condition tracker (axe-core, no serious or critical findings),
// and no horizontal scroll with a very long name, at a desktop and a phone width.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { describe, test } from "node:test";
import { addToolScript, screenshot, useCompanion } from "./support/fixture.mjs";
import { saveOf } from "./support/play.mjs";

const open = useCompanion();
const AXE_SCRIPT = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const PHONE = { width: 390, height: 844 };
const DESKTOP = { width: 1400, height: 900 };

const LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 1, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 };
const longNamed = {
  id: "char_1730000000000_long",
  name: "Aldric".repeat(10),
  playerName: "Sam".repeat(133),
  race: "Human",
  totalLevel: 1,
  classLevels: LEVELS,
  attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 2 },
  currentHp: 9,
  focus: 0,
  maxFocus: 0,
  coins: 40,
  socialLevel: 1,
  skills: [],
  inventory: [],
  equippedItems: [],
  attacks: [],
  activeConditions: [],
  followers: [],
};
const save = saveOf(longNamed);

async function sheetAt(t, viewport) {
  const session = await open(t, { save });
  await session.page.setViewportSize(viewport);
  await session.page.waitForSelector('[aria-label="Current hit points"]');
  return session;
}

async function seriousFindings(page, label) {
  await addToolScript(page, AXE_SCRIPT);
  const results = await page.evaluate(async () => {
    const { violations } = await globalThis.axe.run(document, { resultTypes: ["violations"] });
    return violations
      .filter((violation) => violation.impact === "serious" || violation.impact === "critical")
      .map((violation) => `${violation.id} (${violation.impact}): ${violation.nodes.slice(0, 3).map((node) => node.target.join(" ")).join(" | ")}`);
  });
  return results.map((line) => `${label}: ${line}`);
}

const horizontalOverflow = (page) => page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);

describe("legibility and small screens", () => {
  for (const [name, viewport] of [["desktop", DESKTOP], ["phone", PHONE]]) {
    test(`the sheet, the dice roller and the condition tracker pass the accessibility audit (${name})`, async (t) => {
      const { page } = await sheetAt(t, viewport);
      const findings = await seriousFindings(page, "sheet");
      await page.locator("header button", { hasText: "Dice Roller" }).first().click();
      await page.waitForSelector('[data-dialog="dice-roller"]');
      findings.push(...(await seriousFindings(page, "dice roller")));
      await screenshot(page, `${name}-dice-roller`);
      await page.keyboard.press("Escape");
      await page.locator("header button", { hasText: "Conditions" }).first().click();
      await page.waitForSelector('[data-dialog="conditions"]');
      findings.push(...(await seriousFindings(page, "conditions")));
      await screenshot(page, `${name}-conditions`);
      assert.deepEqual(findings, []);
    });

    test(`a very long name and player name never widen the page (${name})`, async (t) => {
      const { page } = await sheetAt(t, viewport);
      await screenshot(page, `${name}-long-names`);
      assert.equal(await horizontalOverflow(page), 0);
    });
  }

  test("the dice roller holds its place across tabs, and the roll log says whose roll it was", async (t) => {
    const bram = { ...longNamed, id: "char_1730000000001_bram", name: "Bram Ashford", playerName: "Kit" };
    const session = await open(t, { save: { ...save, characters: [longNamed, bram], activeCharacterId: bram.id } });
    const { page } = session;
    await page.waitForSelector('[aria-label="Current hit points"]');
    await page.locator("header button", { hasText: "Dice Roller" }).first().click();
    const tabBar = () => page.locator('[data-tab="attribute"]').boundingBox();
    const before = await tabBar();
    await page.click('[data-tab="d6"]');
    await page.click('[data-tab="tn"]');
    await page.click('[data-tab="d6"]');
    assert.deepEqual(await tabBar(), before, "the tab bar stays under the pointer");
    await page.getByRole("button", { name: "Roll 1d6" }).click();
    await page.waitForSelector("[data-newest-roll] [data-roller]");
    await page.keyboard.press("Escape");

    await page.locator("header button[aria-haspopup=menu]").click();
    await page.getByRole("menuitem", { name: /^Aldric/ }).click();
    await page.locator("header button", { hasText: "Dice Roller" }).first().click();
    assert.equal(await page.locator("[data-newest-roll] [data-roller]").textContent(), "Bram Ashford");
  });

  test("on a phone the header stays small and the dice button covers no control", async (t) => {
    const { page } = await sheetAt(t, PHONE);
    const header = await page.locator("body > #root header").first().boundingBox();
    assert.ok(header.height <= 0.16 * PHONE.height, `the header is ${header.height} px high`);
    const floating = page.locator('button[title="Open Dice Roller"]');
    if (await floating.isVisible()) {
      const box = await floating.boundingBox();
      const covered = await page.evaluate(({ x, y, width, height }) => {
        const hits = [];
        for (const element of document.querySelectorAll("main button, main input, main a")) {
          const r = element.getBoundingClientRect();
          if (r.right > x && r.left < x + width && r.bottom > y && r.top < y + height) hits.push(element.textContent.trim() || element.getAttribute("aria-label"));
        }
        return hits;
      }, box);
      assert.deepEqual(covered, []);
    }
  });
});
