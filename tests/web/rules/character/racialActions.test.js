import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { racialActionButton, useRacialAction } from "../../../../web/src/rules/character/racialActions.js";
import { calculateDefense } from "../../../../web/src/rules/core/rulesEngine.js";
import { getDisplayActiveEffectTexts } from "../../../../web/src/rules/core/itemEffects.js";
import { withDialogs } from "../../helpers/dialogs.js";
import { makeCharacter } from "../../fixtures/characters.js";

function entry(name, racialAction, extra = {}) {
  return {
    id: `racial_${name.toLowerCase().replace(/\W+/g, "_")}`,
    name,
    description: `${name} of the bloodline.`,
    typeTags: ["Focus"],
    focusCost: 1,
    origin: "Race",
    racialAction,
    exhausted: false,
    ...extra,
  };
}

// One use, with the boxes it showed.
function use(character, used, ctx) {
  return withDialogs({ strict: true }, () => useRacialAction(character, used, ctx));
}

describe("racial actions", () => {
  test("each code: its button, its cost and its conditions", () => {
    const cases = [
      // code, conditions before, buttons, conditions after
      ["magesight", [], ["Use (1 Focus)"], ["Magesight"]],
      ["stoneblood", ["Poisoned", "Intoxicated", "Blessed"], ["Use (1 Focus)"], ["Blessed"]],
      ["brave", ["Frightened", "Panicked"], ["Use"], []],
      ["wings", [], ["Use"], ["Flying"]],
      ["wings", ["Flying"], ["Use"], ["Flying"]],
      ["telepathy", [], ["Use"], ["Telepathic"]],
      ["enraged", [], ["Use"], ["Enraged"]],
    ];
    for (const [code, before, buttons, after] of cases) {
      const character = makeCharacter({ focus: 2, activeConditions: before });
      const used = entry(code, code);
      assert.deepEqual(racialActionButton(character, used), buttons, code);
      const { result, alerts } = use(character, used);
      assert.deepEqual(alerts, [], code);
      assert.equal(result.focus, 1, code);
      assert.deepEqual(result.activeConditions, after, code);
    }
  });

  test("tests are handed to the sheet with their attribute, mode and cost", () => {
    const ownTest = entry("Acrobat", undefined, {
      typeTags: ["Rest"], focusCost: undefined, description: "Make a DEX test to tumble past a foe.",
    });
    const cases = [
      // entry, ctx, buttons, test
      [entry("Charming presence", "charming"), {}, ["Disadvantage", "Normal", "Advantage"], { attribute: "CHA", mode: "advantage", cost: 1 }],
      [entry("Charming presence", "charming"), { label: "Disadvantage" }, null, { attribute: "CHA", mode: "disadvantage", cost: 1 }],
      [entry("Agile", "agile"), {}, ["Use"], { attribute: "DEX", mode: "advantage", cost: 1 }],
      [ownTest, { rollMode: "disadvantage" }, ["Test"], { attribute: "DEX", mode: "disadvantage", cost: 0 }],
      [{ ...ownTest, description: "Make a WIS test with advantage.", typeTags: ["Focus"], focusCost: 2 }, {}, ["Test"], { attribute: "WIS", mode: "advantage", cost: 2 }],
    ];
    const character = makeCharacter({ focus: 2 });
    for (const [used, ctx, buttons, expected] of cases) {
      if (buttons) assert.deepEqual(racialActionButton(character, used), buttons, used.name);
      assert.deepEqual(use(character, used, ctx).result, { test: { ...expected, label: used.name } }, used.name);
    }
  });

  test("refusals change nothing and tell the player why", () => {
    const wildShape = { wildShape: { isActive: true, name: "Wolf" } };
    const cases = [
      // members, entry, message
      [{ activeConditions: ["Magesight"] }, entry("Mystic sight", "magesight"), "Magesight is already active."],
      [{ focus: 0 }, entry("Wings", "wings"), "Not enough Focus."],
      [{ focus: 0 }, entry("Charming presence", "charming"), "Not enough Focus."],
      [{ focus: 0 }, entry("Hybrid form", "shape_hybrid"), "Not enough Focus."],
      [wildShape, entry("Stoneblood", "stoneblood"), "Skills cannot be used while in Wild shape."],
      [{}, entry("Animal speech", undefined, { typeTags: ["Rest"], exhausted: true, displayName: "Animal speech (Gnome)" }), "Animal speech (Gnome) is exhausted."],
    ];
    for (const [members, used, message] of cases) {
      const { result, alerts } = use(makeCharacter({ focus: 2, ...members }), used);
      assert.equal(result, null, message);
      assert.deepEqual(alerts, [message]);
    }
  });

  test("Animal speech is exhausted; passive traits and realigned grants get no racial button", () => {
    const speech = entry("Animal speech", undefined, { typeTags: ["Rest"] });
    const character = makeCharacter({ race: "Gnome", skills: [speech] });
    assert.deepEqual(racialActionButton(character, speech), ["Use"]);
    assert.equal(use(character, speech).result.skills[0].exhausted, true);
    const cases = [
      [makeCharacter(), entry("Darkvision", undefined, { typeTags: ["Passive"] })],
      [makeCharacter({ race: "Eladrin" }), entry("Sense aura", undefined, { raceSource: "Eladrin" })],
      [makeCharacter({ race: "Genasi" }), entry("Elemental bolt", undefined, { raceSource: "Genasi" })],
      [makeCharacter(), entry("Backstab", undefined, { origin: "Class" })],
    ];
    for (const [owner, used] of cases) assert.equal(racialActionButton(owner, used), null, used.name);
  });
});

describe("Shapechanger forms", () => {
  const animalForm = entry("Animal form", "shape_animal");
  const hybridForm = entry("Hybrid form", "shape_hybrid");
  const shifter = (members = {}) =>
    makeCharacter({ race: "Shapechanger", focus: 3, skills: [animalForm, hybridForm], temporaryEffects: [], ...members });

  test("each kind's hybrid perk becomes an effect text the sheet reads", () => {
    const cases = [
      // animal, stored group, effect text, Defense, conditions added
      ["Bear", undefined, "Racial: Shapechanger Hybrid form (Bear) — Defense 2.", 2, []],
      ["Hare", "leporid", "Racial: Shapechanger Hybrid form (Hare) — Movement 10.", 0, []],
      ["Cat", undefined, "Racial: Shapechanger Hybrid form (Cat) — Catvision.", 0, ["Catvision"]],
      ["Wolf", "canine", "Racial: Shapechanger Hybrid form (Wolf) — scent tracking advantage; Movement 8.", 0, []],
      [undefined, undefined, "Racial: Shapechanger Hybrid form (Bear) — Defense 2.", 2, []],
    ];
    for (const [animal, group, text, defense, added] of cases) {
      const { result } = use(shifter({ shapechangerAnimal: animal, shapechangerAnimalGroup: group }), hybridForm);
      assert.equal(result.shapechangerForm, "hybrid");
      assert.equal(result.focus, 2);
      assert.deepEqual(result.temporaryEffects, [text]);
      assert.ok(getDisplayActiveEffectTexts(result).includes(text), text);
      assert.equal(result.defense, defense, text);
      assert.equal(calculateDefense(result).score, defense);
      assert.deepEqual(result.activeConditions, added);
      assert.deepEqual(result.shapechangerAddedConditions, added);
      assert.equal(result.shapechangerAnimal, animal ?? "Bear");
    }
  });

  test("animal form: Defense 0 from the stat block, the other form refused, ending restores the record", () => {
    const worn = { id: "eq1", name: "Chain shirt", category: "Armor", defenseValue: 3 };
    const before = shifter({
      shapechangerAnimal: "Cat", activeConditions: ["Blessed"], equippedItems: [worn],
      temporaryEffects: ["Racial: Shapechanger Hybrid form (Cat) — Catvision.", "Bless: +1 to WIS tests"],
    });
    const { result: animal } = use(before, animalForm);
    assert.deepEqual(calculateDefense(animal), { score: 0, source: "Animal form (use animal stat block)" });
    assert.deepEqual(animal.temporaryEffects, ["Bless: +1 to WIS tests", "Racial: Shapechanger Animal form (Cat) — use the animal stat block."]);
    assert.deepEqual(racialActionButton(animal, animalForm), ["End Form"]);
    assert.deepEqual(racialActionButton(animal, hybridForm), ["Use (1 Focus)"]);

    const refused = use(animal, hybridForm);
    assert.deepEqual([refused.result, refused.alerts], [null, ["Return to human form first."]]);

    const { result: human } = use({ ...animal, focus: 0 }, animalForm);
    assert.equal(human.shapechangerForm, undefined);
    assert.deepEqual(human.activeConditions, ["Blessed"]);
    assert.deepEqual(human.shapechangerAddedConditions, []);
    assert.deepEqual(human.temporaryEffects, ["Bless: +1 to WIS tests"]);
    assert.equal(human.defense, 3);
  });

  test("a winged hybrid may take flight for 1 Focus, and lands when the form ends", () => {
    const { result: hybrid } = use(shifter({ shapechangerAnimal: "Crane" }), hybridForm);
    assert.deepEqual(racialActionButton(hybrid, hybridForm), ["End Form", "Fly (1 Focus)"]);
    const { result: flying } = use(hybrid, hybridForm, { label: "Fly (1 Focus)" });
    assert.deepEqual([flying.focus, flying.activeConditions], [1, ["Flying"]]);
    assert.deepEqual(racialActionButton(flying, hybridForm), ["End Form"]);
    const { result: landed } = use(flying, hybridForm, { label: "End Form" });
    assert.deepEqual(landed.activeConditions, []);
  });
});
