import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { mountApp } from "../../helpers/appPage.js";
import { seeded } from "../../helpers/dice.js";

async function openCreator(app) {
  await app.click(app.root.querySelector("button[aria-haspopup=menu]"));
  await app.click(app.button("Create New Character"));
  await app.wait();
  const dialog = app.dialog();
  assert.ok(dialog, "the creator is open");
  return dialog;
}

const nameField = (app) => app.root.querySelector('input[name="creator-name"]');

describe("character creator", () => {
  test("a labelled modal that takes focus; Escape asks once something was chosen; every opening starts afresh", async (t) => {
    const app = await mountApp(t);
    let dialog = await openCreator(app);
    assert.equal(dialog.getAttribute("aria-modal"), "true");
    const title = app.root.querySelector(`#${dialog.getAttribute("aria-labelledby")}`);
    assert.equal(app.words(title), "Vaelmoor Character Creation · Step 1 of 4");
    assert.equal(app.dom.document.activeElement, nameField(app), "focus moves to the first field");

    await app.press("Escape");
    assert.equal(app.dialog(), null, "nothing chosen: closes at once");
    assert.deepEqual(app.confirms(), []);

    dialog = await openCreator(app);
    await app.type(nameField(app), "Mira");
    const questions = [];
    app.dom.window.confirm = (question) => questions.push(question) && false;
    await app.press("Escape");
    assert.deepEqual(questions, ["Discard this character? The choices made so far will be lost."]);
    assert.ok(app.dialog(), "a no keeps the creator open");
    assert.equal(nameField(app).value, "Mira");
    app.dom.window.confirm = () => true;
    await app.press("Escape");
    assert.equal(app.dialog(), null);

    await openCreator(app);
    assert.equal(nameField(app).value, "", "the next opening starts from nothing");
    assert.equal(app.storedRoster().length, 1, "closing saved nothing");
  });

  test("a Dwarf Cleric by Enter and the buttons: refusals keep the step, the new character is active on the sheet", async (t) => {
    const app = await mountApp(t);
    await openCreator(app);
    await app.type(nameField(app), "  Brannoc  ");
    await app.click(app.button("DwarfClassic"));
    await app.press("Enter", nameField(app));
    assert.match(app.words(app.dialog()), /Step 2 of 4/);
    assert.match(app.words(app.dialog()), /Dwarf: Rock solid raises CON by 1/);

    await app.click(app.button("Next"));
    assert.deepEqual(app.alerts(), ["You must assign all values 1, 2, 3, 3, 3, 4 before proceeding."]);
    assert.match(app.words(app.dialog()), /Step 2 of 4/);
    for (const [code, value] of [["WIS", 4], ["CON", 3], ["STR", 3], ["CHA", 3], ["DEX", 2], ["INT", 1]]) {
      await app.click(app.root.querySelector(`button[aria-label="${code} ${value}"]`));
    }
    assert.equal(app.root.querySelector('button[aria-label="DEX 4"]').disabled, true, "the one 4 is taken");
    await app.click(app.button("Next"));

    await app.click(app.button("Cleric"));
    const next = app.button("Next");
    assert.equal(next.disabled, true, "Next waits for the third skill");
    assert.match(app.words(app.dialog()), /Please select a third skill to learn\./);
    await app.click(app.button("BlessBless a number"));
    await app.click(app.button("Next"));

    app.dice.setRandomSource(seeded(11));
    await app.click(app.button("Generate Background"));
    assert.match(app.words(app.dialog()), /Rerolls: 3 \/ 3 left/);
    await app.click(app.root.querySelector('button[aria-label="Reroll Table 3: Parents"]'));
    assert.match(app.words(app.dialog()), /Rerolls: 2 \/ 3 left/);
    await app.click(app.button("Create Character"));
    app.dice.setRandomSource();

    assert.equal(app.dialog(), null);
    const [made, before] = app.storedRoster();
    assert.equal(before.name, "Valerius the Bold");
    assert.equal(made.name, "Brannoc");
    assert.deepEqual([made.race, made.attributes.CON, made.classLevels.Cleric, made.totalLevel], ["Dwarf", 4, 1, 1]);
    assert.deepEqual(made.skills.filter((s) => s.origin === "Class").map((s) => s.name), ["Banish undead", "Cure wounds", "Bless"]);
    assert.equal(made.background.rerollsRemaining, 2);
    assert.equal(app.storedCopy().activeId, made.id);
    assert.match(app.words(app.root.querySelector("main")), /Brannoc/);
  });

  test("Generate Random (Lv 1) hands over a random first-level character and closes", async (t) => {
    const app = await mountApp(t);
    await openCreator(app);
    await app.click(app.button("Generate Random (Lv 1)"));
    assert.equal(app.dialog(), null);
    const roster = app.storedRoster();
    assert.equal(roster.length, 2);
    assert.equal(roster[0].totalLevel, 1);
    assert.equal(roster[0].background.method, "tables");
  });
});
