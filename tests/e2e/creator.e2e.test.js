// Building and advancing a character as a player would, against the real host: a Dwarf Cleric
// made step by step with a rolled background, levelled to 4 with a specialization, one table of
// its background rerolled, and all of it still there after a reload. Screenshots of each screen
// go to build/e2e-artifacts/.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { openSheet } from "./support/play.mjs";
import { storedCopy, waitForCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const play = (t) => openSheet(open, t);

const button = (scope, name) => scope.getByRole("button", { name, exact: true });
// The stored roster once the saves waiting for the next frame are written.
const roster = async (page) => (await storedCopy(page)).characters;
const fileWritesSettled = (page) => page.evaluate(async () => (await import("/app/utils/storage.js")).whenSaveFileSettled());
const enabledIn = (dialog, group) => dialog.locator(`[aria-label="${group}"] > div:last-child button:not([disabled])`);

// Levels the open level-up screen once in Cleric, taking the first skills offered.
async function levelInCleric(page, target, { boost, specialization } = {}) {
  await button(page.locator("main"), "Level Up / Advancement").click();
  const dialog = page.getByRole("dialog", { name: "Level Advancement" });
  await dialog.waitFor();
  await dialog.getByRole("button", { name: /^Cleric Lv\. \d/ }).click();
  const classSkills = enabledIn(dialog, "2. Class skills");
  await classSkills.nth(0).click();
  await classSkills.nth(1).click();
  await enabledIn(dialog, "Third skill (any class you will have)").first().click();
  if (boost) await dialog.getByRole("button", { name: new RegExp(`^${boost} \\d`) }).click();
  if (specialization) await dialog.getByRole("button", { name: new RegExp(`^${specialization}`) }).click();
  if (target === 4) await screenshot(page, "level-up");
  await button(dialog, `Confirm Advancement to Level ${target}`).click();
  await dialog.waitFor({ state: "detached" });
  await page.locator("main").getByText(`Level ${target}`, { exact: true }).waitFor();
}

describe("building a character", () => {
  test("a Dwarf Cleric made step by step, levelled to 4 with a specialization, its background rerolled, survives a reload", async (t) => {
    const session = await play(t);
    const { page } = session;

    await page.locator("header button[aria-haspopup=menu]").click();
    await page.getByRole("menuitem", { name: "Create New Character", exact: true }).click();
    const creator = page.getByRole("dialog", { name: /Vaelmoor Character Creation/ });
    await creator.waitFor();
    // The dialog takes focus: the first field is the character's name.
    await page.waitForFunction(() => document.activeElement?.name === "creator-name");
    await page.keyboard.type("Brannoc Stonehelm");
    await creator.getByLabel("Player name").fill("Tess");
    await button(creator, "Dwarf Classic").click();
    await screenshot(page, "creator-step1");
    // Enter in a field goes on, as "Next" would.
    await creator.getByLabel("Player name").press("Enter");
    await creator.getByText("Step 2 of 4").waitFor();

    // "Next" with values left is refused with the rule's message and stays on the step.
    await button(creator, "Next").click();
    assert.ok(session.dialogs.includes("alert: You must assign all values 1, 2, 3, 3, 3, 4 before proceeding."), session.dialogs.join("\n"));
    for (const [code, value] of [["WIS", 4], ["CON", 3], ["STR", 3], ["CHA", 3], ["DEX", 2], ["INT", 1]]) {
      await button(creator, `${code} ${value}`).click();
    }
    await creator.getByText("All assigned!").waitFor();
    await screenshot(page, "creator-step2");
    await button(creator, "Next").click();

    await button(creator, "Cleric").click();
    assert.equal(await button(creator, "Next").isDisabled(), true, "Next waits for the third skill");
    await enabledIn(creator, "Third skill").first().click();
    await screenshot(page, "creator-step3");
    await button(creator, "Next").click();

    await button(creator, "Generate Background").click();
    await creator.getByText("Rerolls: 3 / 3 left").waitFor();
    await creator.getByRole("button", { name: "Reroll Table 2: Secret" }).click();
    await creator.getByText("Rerolls: 2 / 3 left").waitFor();
    await screenshot(page, "creator-step4");
    await button(creator, "Create Character").click();
    await creator.waitFor({ state: "detached" });

    await page.locator("main").getByText("Brannoc Stonehelm", { exact: true }).waitFor();
    let [made] = await roster(page);
    assert.equal(made.name, "Brannoc Stonehelm");
    assert.equal(made.playerName, "Tess");
    assert.equal(made.race, "Dwarf");
    assert.equal(made.classLevels.Cleric, 1);
    assert.equal(made.attributes.CON, 4, "a Dwarf's CON 3 becomes 4");
    assert.equal(made.background.rerollsRemaining, 2);
    assert.equal(made.background.hasGeneratedTables, true);
    assert.equal(made.currentHp, made.maxHp);
    assert.deepEqual(
      made.skills.filter((s) => s.origin === "Class").map((s) => s.name).slice(0, 2),
      ["Banish undead", "Cure wounds"],
    );

    await levelInCleric(page, 2);
    await levelInCleric(page, 3, { boost: "WIS" });
    await levelInCleric(page, 4, { specialization: "Exarch" });
    [made] = await roster(page);
    assert.equal(made.totalLevel, 4);
    assert.equal(made.classLevels.Cleric, 4);
    assert.equal(made.specialization, "Exarch");
    assert.equal(made.attributes.WIS, 5);
    assert.ok(made.skills.some((s) => s.name === "Healing echo" && s.origin === "Specialization"));
    assert.ok(made.currentHp <= made.maxHp);
    await page.locator("main header").getByText("Exarch").first().waitFor();

    // The background screen: one table rerolled, then saved.
    await button(page.locator("main"), "Background").click();
    const background = page.getByRole("dialog", { name: "Background" });
    await background.waitFor();
    await background.getByText("Rerolls Remaining: 2").waitFor();
    await background.getByRole("button", { name: "Reroll Table 1: Social standing" }).click();
    await background.getByText("Rerolls Remaining: 1").waitFor();
    await screenshot(page, "background");
    await button(background, "Save Background").click();
    await background.waitFor({ state: "detached" });
    [made] = await roster(page);
    assert.equal(made.background.rerollsRemaining, 1);

    await fileWritesSettled(page);
    await page.reload();
    await page.waitForSelector('[aria-label="Current hit points"]');
    await page.locator("main").getByText("Brannoc Stonehelm", { exact: true }).waitFor();
    const [reloaded] = await roster(page);
    assert.deepEqual(reloaded, made, "the reloaded record is the one stored before");
    assert.deepEqual(session.pageErrors, []);
  });
});
