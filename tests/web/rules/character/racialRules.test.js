import { test } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_CLASSES } from "../../../../web/src/data/classes.js";
import { VAELMOOR_RACES } from "../../../../web/src/data/races.js";
import {
  INVALID_ELEMENT_MESSAGE,
  pickRacialElement,
  racialEffectTexts,
  repairRacialChoices,
  syncRacialSkills,
} from "../../../../web/src/rules/character/racialRules.js";
import { withDialogs as scripted } from "../../helpers/dialogs.js";

const withDialogs = (answers, run) => scripted({ prompts: answers, strict: true }, run);

function deepFreeze(value) {
  if (value && typeof value === "object") {
    Object.freeze(value);
    Object.values(value).forEach(deepFreeze);
  }
  return value;
}

const classRecord = (name) => VAELMOOR_CLASSES.find((record) => record.name === name);

const template = (className, skillName) => classRecord(className).skills.find((skill) => skill.name === skillName);

test("picking a racial element", async (t) => {
  await t.test("offers the elements not excluded as a numbered list with default 1", () => {
    const { result, prompts } = withDialogs(["2"], () => pickRacialElement("Genasi element", ["Chaos"]));
    assert.equal(result, "Cold");
    assert.deepEqual(prompts, [["prompt", "Genasi element\n1. Acid\n2. Cold\n3. Fire\n4. Lightning", "1"]]);
  });

  await t.test("answers", () => {
    const cases = [
      ["a name in any case with blanks", ["  fire "], "Fire", 0],
      ["a wrong answer is told and asked again", ["9", "3"], "Fire", 1],
      ["an excluded element is a wrong answer", ["Chaos", "acid"], "Acid", 1],
      ["wrong answers until a cancel", ["wood", "0", "", null], null, 3],
      ["cancel", [null], null, 0],
    ];
    for (const [label, answers, expected, alerts] of cases) {
      const { result, alerts: messages } = withDialogs(answers, () => pickRacialElement("Genasi element", ["Chaos"]));
      assert.equal(result, expected, label);
      assert.deepEqual(messages, Array(alerts).fill(INVALID_ELEMENT_MESSAGE), label);
    }
  });
});

test("repairing racial choices", async (t) => {
  await t.test("a Genasi without an element takes it from an owned bolt without asking", () => {
    const character = deepFreeze({
      race: "Genasi",
      skills: [{ id: "race_genasi_bolt_1", name: "Elemental bolt", origin: "Race", damageType: "Cold" }],
    });
    const { result, prompts } = withDialogs([], () => repairRacialChoices(character));
    assert.equal(result.genasiElement, "Cold");
    assert.equal(prompts.length, 0);
  });

  await t.test("a Genasi is asked for an element and never offered Chaos", () => {
    const { result, prompts } = withDialogs(["4"], () => repairRacialChoices({ race: "Genasi", skills: [] }));
    assert.equal(result.genasiElement, "Lightning");
    assert.ok(prompts.every(([, message]) => !message.includes("Chaos")));
  });

  await t.test("a wrong answer is told and asked again until a listed answer or a cancel", () => {
    const cases = [
      ["Draconian", { race: "Draconian", draconianElement: "Wood", draconianImmunityEnabled: false }, ["7", "wood", "fire"], 2,
        { draconianElement: "Fire", draconianImmunityEnabled: true }],
      ["Genasi answering the excluded Chaos", { race: "Genasi", skills: [] }, ["chaos", "2"], 1, { genasiElement: "Cold" }],
      ["Dark elf", { race: "Dark elf", darkElfResistances: [] }, ["water", "1", "1", "earth", "1"], 2,
        { darkElfResistances: ["Acid", "Chaos"], darkElfVulnerability: "Cold" }],
      ["Draconian who cancels", { race: "Draconian", draconianElement: "Wood" }, ["wood", null], 1, {}],
    ];
    for (const [label, stored, answers, wrong, changed] of cases) {
      const character = deepFreeze(stored);
      // Strict dialogs: a question beyond the given answers fails the test.
      const { result, prompts, alerts } = withDialogs(answers, () => repairRacialChoices(character));
      assert.deepEqual(result, { ...character, ...changed }, label);
      assert.equal(prompts.length, answers.length, label);
      assert.deepEqual(alerts, Array(wrong).fill(INVALID_ELEMENT_MESSAGE), label);
    }
  });

  await t.test("a stored Chaos is not a Genasi element and is asked again", () => {
    const { result } = withDialogs(["Fire"], () => repairRacialChoices({ race: "Genasi", genasiElement: "Chaos", skills: [] }));
    assert.equal(result.genasiElement, "Fire");
  });

  await t.test("a Draconian with an invalid immunity chooses one and switches it on", () => {
    const character = deepFreeze({ race: "Draconian", draconianElement: "Water", draconianImmunityEnabled: false });
    const { result, prompts } = withDialogs(["2"], () => repairRacialChoices(character));
    assert.equal(prompts[0][1].split("\n")[0], "Draconian: choose one permanent damage immunity");
    assert.deepEqual([result.draconianElement, result.draconianImmunityEnabled], ["Chaos", true]);
  });

  await t.test("a Dark elf with a repeated resistance keeps one and is asked for resistance 2 without it", () => {
    const character = deepFreeze({ race: "Dark elf", darkElfResistances: ["Fire", "Fire"], darkElfVulnerability: "Acid" });
    const { result, prompts } = withDialogs(["2"], () => repairRacialChoices(character));
    assert.equal(prompts.length, 1);
    assert.equal(prompts[0][1], "Dark elf — Evenfall blood: choose resistance 2\n1. Acid\n2. Chaos\n3. Cold\n4. Lightning");
    assert.deepEqual([result.darkElfResistances, result.darkElfVulnerability], [["Fire", "Chaos"], "Acid"]);
  });

  await t.test("a Dark elf vulnerability equal to a resistance is asked again, the resistances excluded", () => {
    const character = deepFreeze({ race: "Dark elf", darkElfResistances: ["Cold", "Fire"], darkElfVulnerability: "Fire" });
    const { result, prompts } = withDialogs(["2"], () => repairRacialChoices(character));
    assert.equal(prompts[0][1], "Dark elf — Evenfall blood: choose a different vulnerability\n1. Acid\n2. Chaos\n3. Lightning");
    assert.deepEqual([result.darkElfResistances, result.darkElfVulnerability], [["Cold", "Fire"], "Chaos"]);
  });

  await t.test("a cancel keeps what was repaired so far", () => {
    const cases = [
      ["cancel at resistance 2", { darkElfResistances: [] }, ["Acid", null], { darkElfResistances: ["Acid"] }],
      ["cancel at the vulnerability", { darkElfResistances: ["Lightning", "Bogus"] }, ["Acid", null], { darkElfResistances: ["Lightning", "Acid"] }],
    ];
    for (const [label, stored, answers, expected] of cases) {
      const character = deepFreeze({ race: "Dark elf", ...stored });
      const { result } = withDialogs(answers, () => repairRacialChoices(character));
      assert.deepEqual({ ...result, race: undefined }, { race: undefined, ...expected }, label);
    }
  });

  await t.test("valid or cancelled choices return the record itself", () => {
    const valid = [
      { race: "Genasi", genasiElement: "Acid" },
      { race: "Draconian", draconianElement: "Chaos" },
      { race: "Dark elf", darkElfResistances: ["Acid", "Cold"], darkElfVulnerability: "Fire" },
      { race: "Human" },
    ];
    for (const character of valid) {
      const { result, prompts } = withDialogs([], () => repairRacialChoices(character));
      assert.equal(result, character, character.race);
      assert.equal(prompts.length, 0);
    }
    const genasi = { race: "Genasi", skills: [] };
    assert.equal(withDialogs([null], () => repairRacialChoices(genasi)).result, genasi);
    const darkElf = { race: "Dark elf", darkElfResistances: [] };
    assert.equal(withDialogs([null], () => repairRacialChoices(darkElf)).result, darkElf);
  });
});

test("racial effect texts", () => {
  const cases = [
    [{ race: "Dark elf", darkElfResistances: ["Acid", "Cold"], darkElfVulnerability: "Fire" },
      ["Darkvision (Dark elf)", "Resistant to Acid (Dark elf)", "Resistant to Cold (Dark elf)", "Vulnerable to Fire (Dark elf)"]],
    [{ race: "Dark elf" }, ["Darkvision (Dark elf)"]],
    [{ race: "Draconian", draconianElement: "Chaos" }, ["Immune to Chaos (Draconian)"]],
    [{ race: "Draconian" }, []],
    [{ race: "Genasi", genasiElement: "Cold" }, ["Resistant to Cold (Genasi)"]],
    [{ race: "Holy-blooded" }, ["Resistant to Chaos (Holy-blooded)"]],
    [{ race: "Unholy-blooded" }, ["Resistant to Chaos (Unholy-blooded)"]],
    [{ race: "Elf" }, []],
  ];
  for (const [character, expected] of cases) assert.deepEqual(racialEffectTexts(character), expected, character.race);
});

test("the racial skill sync", async (t) => {
  const racial = (character) => character.skills.filter((skill) => skill.origin === "Race");

  await t.test("a Halfling gets Acrobat and Brave once, and a second sync changes nothing", () => {
    const character = deepFreeze({ race: "Halfling", skills: [] });
    const once = syncRacialSkills(character);
    assert.deepEqual(once.skills.map((skill) => [skill.id, skill.name, skill.racialKey]), [
      ["racial_halfling_rogue_acrobat", "Acrobat", "grant_Halfling_Acrobat"],
      ["racial_halfling_brave", "Brave", "action_Halfling_Brave"],
    ]);
    assert.equal(syncRacialSkills(once), once);
  });

  await t.test("for every race the entries settle after one sync, without repeated ids or names", () => {
    const problems = [];
    for (const { name } of VAELMOOR_RACES) {
      const once = syncRacialSkills({ race: name, genasiElement: "Cold", skills: [] });
      if (syncRacialSkills(once) !== once) problems.push(`${name}: a second sync changed the record`);
      const ids = once.skills.map((skill) => skill.id);
      const names = once.skills.map((skill) => skill.name);
      if (new Set(ids).size !== ids.length || new Set(names).size !== names.length) problems.push(`${name}: repeated entries`);
      if (once.skills.length === 0) problems.push(`${name}: no racial entries`);
    }
    assert.deepEqual(problems, []);
  });

  await t.test("a Halfling whose list already holds the racial Acrobat never gets a second one", () => {
    const acrobat = { ...template("Rogue", "Acrobat"), id: "rogue_acrobat_1700000000000", origin: "Race", exhausted: false };
    const character = deepFreeze({ race: "Halfling", skills: [acrobat] });
    const result = syncRacialSkills(character);
    assert.deepEqual(result.skills.map((skill) => skill.name), ["Acrobat", "Brave"]);
    assert.deepEqual([result.skills[0].displayName, result.skills[0].raceSource], ["Acrobat (Halfling)", "Halfling"]);
  });

  await t.test("traits a random character wrote as plain passives become the actions and grants they are", () => {
    // race, trait, what the entry becomes (tags, racial action)
    const cases = [
      ["Elf", "Mystic sight", ["Focus"], "magesight"],
      ["Shapechanger", "Hybrid form", ["Focus"], "shape_hybrid"],
      ["Catfolk", "Agile", ["Focus"], "agile"],
      ["Unholy-blooded", "Grave's touch", template("Cleric", "Grave's touch").typeTags, undefined],
      ["Gnome", "Light", template("Wizard", "Light").typeTags, undefined],
    ];
    for (const [race, name, typeTags, racialAction] of cases) {
      const trait = VAELMOOR_RACES.find((entry) => entry.name === race).traits.find((entry) => entry.name === name);
      const plain = { id: "trait_plain_1798000000000", name, description: trait.description, typeTags: ["Passive"], origin: "Race", exhausted: true };
      const once = syncRacialSkills(deepFreeze({ race, skills: [plain] }));
      const entries = once.skills.filter((skill) => skill.name === name);
      assert.equal(entries.length, 1, `${race} ${name}: one entry`);
      assert.deepEqual([entries[0].id, entries[0].exhausted, entries[0].typeTags, entries[0].racialAction], [plain.id, true, typeTags, racialAction], `${race} ${name}`);
      assert.equal(syncRacialSkills(once), once, `${race} ${name}: settled`);
    }
  });

  await t.test("class grants are copies of the class template", () => {
    const result = syncRacialSkills({ race: "Unholy-blooded", skills: [] });
    const graves = template("Cleric", "Grave's touch");
    assert.deepEqual(result.skills[0], {
      id: "racial_unholy_blooded_cleric_graves_touch",
      name: "Grave's touch",
      className: "Cleric",
      description: graves.description,
      typeTags: graves.typeTags,
      focusCost: graves.focusCost,
      origin: "Race",
      raceSource: "Unholy-blooded",
      racialKey: "grant_Unholy-blooded_Grave's touch",
      displayName: "Grave's touch (Unholy-blooded)",
      exhausted: false,
    });
    assert.deepEqual(result.skills[1], {
      id: "racial_unholy_blooded_resistant_to_chaos",
      name: "Resistant to Chaos",
      description: VAELMOOR_RACES.at(-1).traits[1].description,
      typeTags: ["Passive"],
      origin: "Race",
      raceSource: "Unholy-blooded",
      racialKey: "trait_Unholy-blooded_Resistant to Chaos",
      displayName: "Resistant to Chaos (Unholy-blooded)",
      exhausted: false,
    });
  });

  await t.test("racial actions become 1-Focus entries with their code", () => {
    const result = syncRacialSkills({ race: "Shapechanger", skills: [] });
    assert.deepEqual(result.skills.map((skill) => [skill.id, skill.typeTags, skill.focusCost, skill.racialAction]), [
      ["racial_shapechanger_animal_form", ["Focus"], 1, "shape_animal"],
      ["racial_shapechanger_hybrid_form", ["Focus"], 1, "shape_hybrid"],
    ]);
  });

  await t.test("the Genasi bolt is fixed to the heritage element; the class bolt stays as it is", () => {
    const wizardBolt = template("Wizard", "Elemental bolt");
    const classBolt = { ...wizardBolt, id: "wizard_elemental_bolt_1_3rd", exhausted: false };
    const creatorBolt = {
      ...wizardBolt, id: "race_genasi_bolt_1", origin: "Race", damageType: "Fire", exhausted: true,
      description: "Action targeting a creature at range: make an INT test and deal Fire damage equal to the roll result. Genasi heritage fixes this Elemental bolt to Fire.",
    };
    const character = deepFreeze({ race: "Genasi", genasiElement: "Acid", skills: [classBolt, creatorBolt] });
    const result = syncRacialSkills(character);
    assert.equal(result.skills[0], classBolt);
    assert.deepEqual(result.skills[1], {
      ...creatorBolt,
      damageType: "Acid",
      className: "Wizard",
      typeTags: wizardBolt.typeTags,
      focusCost: 1,
      description: "Use your Movement to target a nonadjacent enemy and make an INT test. On a success, deal Acid damage equal to the roll result.",
      displayName: "Elemental bolt (Genasi)",
      raceSource: "Genasi",
    });
    assert.deepEqual(racial(result).map((skill) => skill.name), ["Elemental bolt", "Genie heritage"]);
  });

  await t.test("a Genasi without a racial bolt gets one; without an element it is Lightning", () => {
    const result = syncRacialSkills({ race: "Genasi", skills: [] });
    assert.deepEqual(
      [result.skills[0].id, result.skills[0].damageType, result.skills[0].focusCost],
      ["racial_genasi_wizard_elemental_bolt", "Lightning", 1],
    );
  });

  await t.test("Cure wounds and Sense aura are realigned to the Cleric template", () => {
    const stale = { id: "old", name: "Cure wounds", origin: "Race", description: "Old text.", typeTags: ["Rest"] };
    const cure = syncRacialSkills({ race: "Holy-blooded", skills: [stale] }).skills[0];
    const cleric = template("Cleric", "Cure wounds");
    assert.deepEqual([cure.description, cure.typeTags, cure.focusCost, cure.className],
      [cleric.description, cleric.typeTags, cleric.focusCost, "Cleric"]);

    const aura = syncRacialSkills({ race: "Eladrin", skills: [{ ...stale, name: "Sense aura" }] }).skills[0];
    assert.deepEqual([aura.className, aura.focusCost, aura.racialKey], ["Cleric", 1, "grant_Eladrin_Sense aura"]);
  });

  await t.test("entries of other origins and records without a race are left alone", () => {
    const human = deepFreeze({ race: "Human", skills: [{ id: "a", name: "Diehard", origin: "Class" }] });
    assert.deepEqual(racial(syncRacialSkills(human)).map((skill) => skill.name), ["Adaptable", "Diehard"]);
    const nobody = { skills: [] };
    assert.equal(syncRacialSkills(nobody), nobody);
  });
});
