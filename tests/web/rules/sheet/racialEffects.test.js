import { afterEach, describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  AURA_OF_COURAGE_TEXT,
  conditionChips,
  prepareShownCharacter,
  racialEffectEntries,
  removeResistanceType,
  syncShownCharacter,
  toggleRacialEffect,
} from "../../../../web/src/rules/sheet/racialEffects.js";
import { makeCharacter } from "../../fixtures/characters.js";

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

function skill(name, tags, extra = {}) {
  return { id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, typeTags: tags, exhausted: false, ...extra };
}

describe("racial effects and their switches", () => {
  test("a Dark elf switches each resistance alone; darkvision and vulnerability have no switch", () => {
    const elf = hero({ race: "Dark elf", darkElfResistances: ["Fire", "Cold"], darkElfVulnerability: "Acid" });
    const off = toggleRacialEffect(elf, "Resistant to Cold (Dark elf)");
    assert.deepEqual(off.darkElfDisabledEffects, ["Resistant to Cold (Dark elf)"]);
    assert.deepEqual(
      racialEffectEntries(off).map((e) => [e.text, e.toggleable, e.enabled]),
      [
        ["Darkvision (Dark elf)", false, true],
        ["Resistant to Fire (Dark elf)", true, true],
        ["Resistant to Cold (Dark elf)", true, false],
        ["Vulnerable to Acid (Dark elf)", false, true],
      ],
    );
    assert.deepEqual(toggleRacialEffect(off, "Resistant to Cold (Dark elf)").darkElfDisabledEffects, []);
    assert.equal(toggleRacialEffect(elf, "Darkvision (Dark elf)"), elf);
  });

  const fieldCases = [
    ["Draconian", { draconianElement: "Fire" }, "Immune to Fire (Draconian)", "draconianImmunityEnabled"],
    ["Genasi", { genasiElement: "Cold" }, "Resistant to Cold (Genasi)", "genasiResistanceEnabled"],
    ["Holy-blooded", {}, "Resistant to Chaos (Holy-blooded)", "holyBloodedResistanceEnabled"],
    ["Unholy-blooded", {}, "Resistant to Chaos (Unholy-blooded)", "unholyBloodedResistanceEnabled"],
  ];
  for (const [race, extra, text, field] of fieldCases) {
    test(`${race}: ${text}`, () => {
      const character = hero({ race, ...extra });
      assert.deepEqual(racialEffectEntries(character), [{ text, toggleable: true, enabled: true }]);
      const off = toggleRacialEffect(character, text);
      assert.equal(off[field], false);
      assert.deepEqual(racialEffectEntries(off), [{ text, toggleable: true, enabled: false }]);
      assert.equal(toggleRacialEffect(off, text)[field], true);
    });
  }

  test("the Captain's aura has a switch of its own", () => {
    const captain = hero({ skills: [skill("Aura of courage", ["Passive"])] });
    assert.deepEqual(racialEffectEntries(captain), [{ text: AURA_OF_COURAGE_TEXT, toggleable: true, enabled: true }]);
    assert.equal(toggleRacialEffect(captain, AURA_OF_COURAGE_TEXT).auraOfCourageEnabled, false);
  });

  test("resistance types replace the resistance condition chip; removing the last ends the condition", () => {
    const character = hero({ activeConditions: ["Resistant to Damage", "Hasted"], resistanceDamageTypes: ["Fire", "Cold"] });
    assert.deepEqual(conditionChips(character), ["Hasted"]);
    const one = removeResistanceType(character, "Fire");
    assert.deepEqual([one.resistanceDamageTypes, one.activeConditions], [["Cold"], ["Resistant to Damage", "Hasted"]]);
    const none = removeResistanceType(one, "Cold");
    assert.deepEqual([none.resistanceDamageTypes, none.activeConditions], [[], ["Hasted"]]);
    assert.deepEqual(conditionChips(hero({ activeConditions: ["Resistant to Damage"] })), ["Resistant to Damage"]);
  });
});

describe("racial choices when the sheet shows a character", () => {
  const saved = globalThis.prompt;
  const asked = [];
  function answer(...answers) {
    asked.length = 0;
    globalThis.prompt = (message) => {
      asked.push(message.split("\n")[0]);
      return answers.length ? answers.shift() : null;
    };
  }
  afterEach(() => {
    globalThis.prompt = saved;
  });

  test("a Genasi without an element is asked before the bolt is made, and the bolt takes the answer", () => {
    answer("2");
    const shown = prepareShownCharacter(hero({ race: "Genasi" }));
    assert.deepEqual(asked, ["Genasi element"]);
    assert.equal(shown.genasiElement, "Cold");
    const bolt = shown.skills.find((s) => s.name === "Elemental bolt");
    assert.equal(bolt.damageType, "Cold");
    assert.equal(bolt.origin, "Race");
  });

  test("a cancelled Genasi question makes no bolt, so the next showing asks again", () => {
    answer();
    const character = hero({ race: "Genasi" });
    const shown = prepareShownCharacter(character);
    assert.equal(shown, character);
    assert.equal(syncShownCharacter(shown), shown);
    answer("1");
    assert.equal(prepareShownCharacter(shown).genasiElement, "Acid");
    assert.deepEqual(asked, ["Genasi element"]);
  });

  test("a Genasi owning a Cold bolt is repaired without a question", () => {
    answer();
    const bolt = { id: "race_genasi_bolt_1", name: "Elemental bolt", origin: "Race", damageType: "Cold", typeTags: ["Focus", "Spell"] };
    const shown = prepareShownCharacter(hero({ race: "Genasi", skills: [bolt] }));
    assert.deepEqual(asked, []);
    assert.equal(shown.genasiElement, "Cold");
  });

  test("other races get their racial entries and nothing is asked when nothing is missing", () => {
    answer();
    const shown = prepareShownCharacter(hero({ race: "Halfling" }));
    assert.deepEqual(asked, []);
    assert.deepEqual(shown.skills.map((s) => s.name).sort(), ["Acrobat", "Brave"]);
    assert.equal(prepareShownCharacter(shown), shown);
  });
});
