import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { mountApp } from "../../helpers/appPage.js";
import { faces } from "../../helpers/dice.js";
import { makeCharacter } from "../../fixtures/characters.js";

const BACKGROUND = {
  hasBackground: true,
  method: "tables",
  hasGeneratedTables: true,
  rerollsRemaining: 1,
  socialStanding: "Peasant",
  socialStandingRoll: 5,
  secret: "Huge regret or mistake",
  secretRoll: 7,
  partyLinks: [{ targetPcName: "Bram", link: "Good friend", roll: 4 }],
  questions: { age: "Thirty summers" },
  notes: "Owes the miller",
};

async function openBackground(app) {
  await app.click(app.button("Background", app.root.querySelector("main header")));
  await app.wait();
  const dialog = app.dialog();
  assert.ok(dialog, "the background screen is open");
  return dialog;
}

describe("background screen", () => {
  test("the last reroll unlocks the hand picks; saving stores the whole record on the character", async (t) => {
    const app = await mountApp(t, { characters: [makeCharacter({ background: BACKGROUND })] });
    const dialog = await openBackground(app);
    assert.equal(app.words(app.root.querySelector(`#${dialog.getAttribute("aria-labelledby")}`)), "Background");
    assert.match(app.words(dialog), /Rerolls Remaining: 1/);

    app.dice.setRandomSource(faces(6, 6));
    await app.click(app.root.querySelector('button[aria-label="Reroll Table 1: Social standing"]'));
    app.dice.setRandomSource();
    assert.match(app.words(app.dialog()), /All rerolls used: manual dropdown selection unlocked!/);
    assert.equal(app.root.querySelector('button[aria-label="Reroll the link to Bram"]'), null, "party-link rerolls are gone at 0");
    const linkChoice = app.root.querySelector('select[aria-label="Choose the link to Bram"]');
    assert.ok(![...linkChoice.options].some((option) => option.textContent.startsWith("12:")), "no roll-twice by hand");
    const secret = app.root.querySelector('select[aria-label="Choose Table 2: Secret"]');
    secret.value = "Famous or infamous ancestor";
    secret.dispatchEvent(new app.dom.window.Event("input", { bubbles: true }));
    await app.wait();

    await app.type(app.root.querySelector('input[name="background-link-name"]'), "Orin");
    await app.click(app.button("Add Link"));
    await app.click(app.button("Save Background"));
    assert.equal(app.dialog(), null);

    const [stored] = app.storedRoster();
    const bg = stored.background;
    assert.deepEqual([bg.socialStanding, bg.socialStandingRoll, bg.rerollsRemaining], ["Noble", 12, 0]);
    assert.deepEqual([bg.secret, bg.secretRoll], ["Famous or infamous ancestor", 7], "a hand pick keeps the rolled total");
    assert.deepEqual(bg.partyLinks.map((link) => link.targetPcName), ["Bram", "Orin"]);
    assert.deepEqual(bg.questions, { age: "Thirty summers" });
    assert.equal(bg.notes, "Owes the miller");
  });

  test("closing without saving discards the edits; saved while disabled, the answers stay", async (t) => {
    const app = await mountApp(t, { characters: [makeCharacter({ background: BACKGROUND })] });
    await openBackground(app);
    await app.click(app.button("Skip / Disabled"));
    assert.match(app.words(app.dialog()), /This character has no background/);
    app.dom.window.confirm = () => true;
    await app.click(app.button("Cancel", app.dialog()));
    assert.equal(app.dialog(), null);
    assert.deepEqual(app.storedRoster()[0].background, BACKGROUND);

    await openBackground(app);
    assert.match(app.words(app.dialog()), /Rerolls Remaining: 1/, "the next opening starts from the stored background");
    await app.click(app.button("Skip / Disabled"));
    await app.click(app.button("Save Background"));
    const bg = app.storedRoster()[0].background;
    assert.equal(bg.hasBackground, false);
    assert.deepEqual(bg.questions, { age: "Thirty summers" });
    assert.equal(bg.socialStanding, "Peasant");
  });
});
