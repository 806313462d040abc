import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { CLASS_NAMES } from "../../../../web/src/data/classes.js";
import { VAELMOOR_RACES } from "../../../../web/src/data/races.js";
import {
  CREATOR_TEXTS, assignAttribute, buildCreatedCharacter, canAssign, chooseClass, chooseRace, finalAttributes,
  finishProblem, initialCreatorState, nextStepProblem, remainingValues, replacementMessage, skillPlan,
  toggleReplacement,
} from "../../../../web/src/rules/character/creator.js";
import { generateAll } from "../../../../web/src/rules/character/backgroundDraft.js";
import { calculateMaxHp } from "../../../../web/src/rules/core/rulesEngine.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { normalizeCharacterEquipment } from "../../../../web/src/persistence/repairs.js";
import { seeded } from "../../helpers/dice.js";
import { syncRacialSkills } from "../../../../web/src/rules/character/racialRules.js";
import { isRacialActionEntry } from "../../../../web/src/rules/character/racialActions.js";
import { buildSkillActions } from "../../../../web/src/rules/skills/actions/menu.js";

const SPREAD = { STR: 3, DEX: 2, CON: 4, INT: 1, WIS: 3, CHA: 3 };

// A wizard state for that race and class with the attributes assigned, the picks laid over it.
function wizard(race, className, extra = {}) {
  const state = chooseClass(chooseRace(initialCreatorState(), race), className);
  return { ...state, assigned: { ...SPREAD }, ...extra };
}

const build = (state) => {
  const refusals = [];
  const record = buildCreatedCharacter(state, { now: 1_700_000_000_000, refuse: (message) => refusals.push(message) });
  return { record, refusals };
};
const skillNames = (record, origin) => record.skills.filter((s) => !origin || s.origin === origin).map((s) => s.name);

describe("creator: the standard array", () => {
  test("a value is open while fewer other attributes hold it than the array has; the same value again clears it", () => {
    let assigned = assignAttribute(initialCreatorState().assigned, "STR", 4);
    assert.equal(canAssign(assigned, "DEX", 4), false, "4 comes once");
    assert.equal(canAssign(assigned, "STR", 4), true, "the holder may keep it");
    for (const code of ["DEX", "CON", "INT"]) assigned = assignAttribute(assigned, code, 3);
    assert.equal(canAssign(assigned, "WIS", 3), false, "3 comes three times");
    assert.deepEqual(remainingValues(assigned), [1, 2]);
    assert.equal(assignAttribute(assigned, "WIS", 3), assigned, "a refused value changes nothing");
    assigned = assignAttribute(assigned, "DEX", 3);
    assert.equal(assigned.DEX, null);
    assert.deepEqual(remainingValues(assigned), [1, 2, 3]);
  });

  test("step 2 refuses to go on with values left", () => {
    const state = { ...initialCreatorState(), step: 2, assigned: { ...SPREAD, CHA: null } };
    assert.equal(nextStepProblem(state), CREATOR_TEXTS.unassigned);
    assert.equal(nextStepProblem({ ...state, assigned: SPREAD }), null);
  });

  test("racial changes: Dwarf CON +1 up to 5, Human boost1 turns the 1 into 2, an unset value counts 2", () => {
    const cases = [
      ["Dwarf", { ...SPREAD, CON: 4 }, "boost1", { CON: 5, INT: 1 }],
      ["Dwarf", { ...SPREAD, CON: 5 }, "boost1", { CON: 5 }],
      ["Human", { ...SPREAD, STR: 1, INT: 3 }, "boost1", { STR: 2, INT: 3, CON: 4 }],
      ["Human", SPREAD, "extraSkill", { INT: 1 }],
      ["Elf", { ...SPREAD, WIS: null }, "boost1", { WIS: 2, INT: 1 }],
    ];
    for (const [race, assigned, humanAdaptableChoice, expected] of cases) {
      const attributes = finalAttributes({ race, assigned, humanAdaptableChoice });
      for (const [code, value] of Object.entries(expected)) assert.equal(attributes[code], value, `${race} ${code}`);
    }
  });
});

describe("creator: first-level skills", () => {
  test("the step-3 rules by race and class", () => {
    // Holy-blooded Cleric: "Cure wounds" is the race's; one replacement besides the third pick.
    const holy = wizard("Holy-blooded", "Cleric");
    const holyPlan = skillPlan(holy);
    assert.equal(holyPlan.replacementCount, 1);
    assert.deepEqual(holyPlan.duplicatedDefaults.map((s) => s.name), ["Cure wounds"]);
    assert.ok(!holyPlan.selectableExtras.some((s) => s.name === "Cure wounds"));
    const holyDone = build({ ...toggleReplacement(holy, "Bless"), thirdPick: "Commune" }).record;
    assert.deepEqual(skillNames(holyDone, "Class"), ["Banish undead", "Bless", "Commune"]);

    // Genasi Wizard: the class bolt may be the third pick; the racial bolt comes beside it.
    const genasi = build(wizard("Genasi", "Wizard", { genasiElement: "Cold", thirdPick: "Elemental bolt" })).record;
    const bolts = genasi.skills.filter((s) => s.name === "Elemental bolt");
    assert.deepEqual(bolts.map((s) => s.origin), ["Class", "Race"]);
    assert.equal(bolts[1].id, "race_genasi_bolt_1700000000000");
    assert.equal(bolts[1].damageType, "Cold");
    assert.match(bolts[1].description, /deal Cold damage .* fixes this Elemental bolt to Cold\./);
    assert.equal(genasi.genasiElement, "Cold");

    // Human with extraSkill: a second extra skill, kept as a racial entry.
    const human = build(wizard("Human", "Fighter", { humanAdaptableChoice: "extraSkill", thirdPick: "Archery", humanBonusPick: "Bloodthirsty" })).record;
    assert.deepEqual(skillNames(human), ["Assault", "Grinding teeth", "Archery", "Bloodthirsty"]);
    assert.equal(human.skills[3].origin, "Race");
    assert.equal(human.humanAdaptableChoice, "extraSkill");

    // Dark elf: both resistances and the vulnerability land on the record.
    const darkElf = build(wizard("Dark elf", "Rogue", { darkElfResistance1: "Fire", darkElfResistance2: "Cold", darkElfVulnerability: "Acid", thirdPick: "Acrobat" })).record;
    assert.deepEqual(darkElf.darkElfResistances, ["Fire", "Cold"]);
    assert.equal(darkElf.darkElfVulnerability, "Acid");
  });

  test("each kind of pick carries its own id", () => {
    const holy = build({ ...toggleReplacement(wizard("Holy-blooded", "Cleric"), "Bless"), thirdPick: "Commune" }).record;
    const human = build(wizard("Human", "Fighter", { humanAdaptableChoice: "extraSkill", thirdPick: "Archery", humanBonusPick: "Parry" })).record;
    const ids = Object.fromEntries([...holy.skills, ...human.skills].map((s) => [s.name, s.id]));
    const cases = [
      ["Banish undead", /^cleric_\w+_1700000000000$/],
      ["Bless", /^cleric_\w+_1700000000000_replacement_[0-9a-z]{2}$/],
      ["Commune", /^cleric_\w+_1700000000000_3rd$/],
      ["Assault", /^fighter_\w+_1700000000000$/],
      ["Archery", /^fighter_\w+_1700000000000_3rd$/],
      ["Parry", /^fighter_\w+_1700000000000_humanBonus$/],
    ];
    for (const [name, pattern] of cases) assert.match(ids[name], pattern, name);
  });

  test("a Human's Adaptable pick is a class skill in every way but its origin, and older records are mended on load", () => {
    const human = build(wizard("Human", "Fighter", { humanAdaptableChoice: "extraSkill", thirdPick: "Archery", humanBonusPick: "Parry" })).record;
    const pick = human.skills.find((s) => s.name === "Parry");
    assert.equal(pick.origin, "Race");
    const synced = syncRacialSkills(human);
    assert.deepEqual(synced.skills.find((s) => s.name === "Parry"), pick, "the racial sync leaves it as it is");
    assert.equal(isRacialActionEntry(synced, pick), false);
    const actions = buildSkillActions(synced, pick);
    assert.ok(actions.length > 0);
    assert.deepEqual(actions, buildSkillActions(synced, { ...pick, origin: "Class" }));

    // What an older sheet made of it: a racial name; the load repairs take that away again.
    const older = { ...human, skills: human.skills.map((s) => (s === pick ? { ...s, displayName: "Parry (Human)", raceSource: "Human" } : s)) };
    const mended = normalizeCharacterEquipment(older);
    assert.deepEqual(mended.skills.find((s) => s.name === "Parry"), pick);
    assert.equal(normalizeCharacterEquipment(mended), mended);
    // Other races' racial copies keep their marks.
    const genasi = syncRacialSkills(build(wizard("Genasi", "Wizard", { genasiElement: "Cold", thirdPick: "Elemental bolt" })).record);
    assert.equal(normalizeCharacterEquipment(genasi).skills.find((s) => s.origin === "Race" && s.name === "Elemental bolt").displayName, "Elemental bolt (Genasi)");
  });

  test("the picks exclude each other, and a replacement is taken back by a second click", () => {
    let state = wizard("Holy-blooded", "Cleric", { thirdPick: "Commune" });
    assert.ok(!skillPlan(state).replacementChoices.some((s) => s.name === "Commune"));
    state = toggleReplacement(state, "Bless");
    assert.equal(toggleReplacement(state, "Devotion"), state, "no second replacement while one is owed");
    assert.ok(!skillPlan(state).thirdChoices.some((s) => s.name === "Bless"));
    assert.deepEqual(toggleReplacement(state, "Bless").replacementPicks, []);
    assert.deepEqual(chooseRace(state, "Elf").replacementPicks, [], "another race drops the picks");
    assert.equal(chooseClass(state, "Monk").thirdPick, "");
  });

  test("step 3 refuses in order: replacements, the third skill, the Human's second extra", () => {
    const step3 = (race, className, extra) => nextStepProblem({ ...wizard(race, className, extra), step: 3 });
    assert.equal(step3("Holy-blooded", "Cleric", { thirdPick: "Commune" }), replacementMessage(1));
    assert.equal(replacementMessage(1), "Please choose 1 replacement skill for the duplicated racial skill.");
    assert.equal(replacementMessage(2), "Please choose 2 replacement skills for the duplicated racial skills.");
    assert.equal(step3("Elf", "Fighter", {}), CREATOR_TEXTS.noThirdPick);
    assert.equal(step3("Human", "Fighter", { humanAdaptableChoice: "extraSkill", thirdPick: "Archery" }), CREATOR_TEXTS.noHumanBonus);
    assert.equal(step3("Human", "Fighter", { humanAdaptableChoice: "extraSkill", thirdPick: "Archery", humanBonusPick: "Archery" }), CREATOR_TEXTS.noHumanBonus);
    assert.equal(step3("Elf", "Fighter", { thirdPick: "Archery" }), null);
  });

  test("finishing refuses in order and makes nothing", () => {
    const both = wizard("Dark elf", "Fighter", { darkElfResistance2: "Acid" });
    assert.equal(finishProblem(both), CREATOR_TEXTS.darkElfChoices);
    assert.deepEqual(build(both), { record: null, refusals: [CREATOR_TEXTS.darkElfChoices] });
    assert.deepEqual(build(wizard("Dark elf", "Fighter")), { record: null, refusals: [CREATOR_TEXTS.skillsIncomplete] });
    assert.deepEqual(build(wizard("Dark elf", "Fighter", { darkElfVulnerability: "Chaos", thirdPick: "Archery" })).refusals, [CREATOR_TEXTS.darkElfChoices]);
  });
});

describe("creator: the finished record", () => {
  // The creator hands over the record after the storage repairs (a Tinker's starter gadget gets
  // its inventory item and equipped entry there); what it hands over must load back unchanged.
  test("every race and class gives a record that, once repaired, loads back as it is", () => {
    const problems = [];
    withRandomSource(seeded(17), () => {
      for (const race of VAELMOOR_RACES) {
        for (const className of CLASS_NAMES) {
          const state = wizard(race.name, className, { darkElfResistance2: "Fire" });
          const plan = skillPlan(state);
          let picked = state;
          for (const skill of plan.replacementChoices.slice(0, plan.replacementCount)) picked = toggleReplacement(picked, skill.name);
          picked = { ...picked, thirdPick: skillPlan(picked).thirdChoices[0].name, background: generateAll(picked.background) };
          const record = normalizeCharacterEquipment(build(picked).record ?? null);
          if (!record) {
            problems.push(`${race.name} ${className}: refused`);
            continue;
          }
          if (normalizeCharacterEquipment(record) !== record) problems.push(`${race.name} ${className}: repaired again on load`);
          if (record.maxHp !== calculateMaxHp(record) || record.currentHp !== record.maxHp) problems.push(`${race.name} ${className}: hit points`);
          if (Object.values(record.classLevels).reduce((a, b) => a + b, 0) !== 1) problems.push(`${race.name} ${className}: levels`);
          if (record.draconianImmunityEnabled !== true || record.genasiResistanceEnabled !== true) problems.push(`${race.name}: switches`);
          if ((race.name === "Shapechanger") !== ("shapechangerAnimal" in record)) problems.push(`${race.name}: animal`);
          if ((race.name === "Dark elf") !== ("darkElfResistances" in record)) problems.push(`${race.name}: resistances`);
          if ((className === "Tinker") !== ("mechling" in record)) problems.push(`${className}: mechling`);
        }
      }
    });
    assert.deepEqual(problems, []);
  });

  test("the record's fixed members, names trimmed or defaulted, the Tinker's gadget and mechling", () => {
    const { record } = build(wizard("Shapechanger", "Tinker", { name: "  Ada  ", playerName: " ", shapechangerAnimal: "Crane", thirdPick: "Sneaky Functions" }));
    assert.equal(record.name, "Ada");
    assert.equal(record.playerName, "Player");
    assert.equal(record.id.startsWith("char_1700000000000_"), true);
    assert.equal(record.id.length, "char_1700000000000_".length + 4);
    assert.deepEqual([record.coins, record.socialLevel, record.defense, record.focus, record.totalLevel], [100, 1, 0, 0, 1]);
    assert.deepEqual([record.shapechangerAnimal, record.shapechangerAnimalGroup], ["Crane", "flying"]);
    // The starter gadget is worn from the start; the follower sync gives it its entry.
    assert.deepEqual(record.equippedItems.map((e) => [e.id, e.isGadget]), [["eq_gadget_gadget_starter", true]]);
    assert.deepEqual(record.attacks.map((a) => a.id), ["attack_unarmed"]);
    assert.deepEqual(record.gadgets.map((g) => [g.id, g.name, g.totalComplexity]), [["gadget_starter", "Gunblade guardian", 4]]);
    const { name, upgrades, currentHp, maxHp, defense, meleeAttack, dealsSilver } = record.mechling;
    assert.deepEqual({ name, upgrades, currentHp, maxHp, defense, meleeAttack, dealsSilver }, { name: "Mechling", upgrades: [], currentHp: 5, maxHp: 5, defense: 0, meleeAttack: 2, dealsSilver: false });
    assert.deepEqual(record.followers.map((f) => f.id), ["mechling_companion"], "the follower sync ran");
    assert.deepEqual(record.baseAttributes, record.attributes);
    assert.notEqual(record.baseAttributes, record.attributes);
    assert.equal(build(wizard("Elf", "Fighter", { thirdPick: "Archery" })).record.name, "Nameless Adventurer");
  });

  test("backgrounds: skipped, questions only (fallback texts, no rolls), rolled", () => {
    const skipped = build(wizard("Elf", "Fighter", { thirdPick: "Archery", background: { ...initialCreatorState().background, hasBackground: false } })).record;
    assert.deepEqual(skipped.background, { hasBackground: false, notes: "Background skipped during character creation." });

    const questions = { ...initialCreatorState().background, method: "questions", questions: { age: "Forty winters" } };
    const asked = build(wizard("Elf", "Fighter", { thirdPick: "Archery", background: questions })).record.background;
    assert.equal(asked.secret, "Cryptic birthmark or prophecy");
    assert.equal(asked.dramaticCueSomeone, "Mysterious wayfarer");
    assert.ok(Object.keys(asked).every((member) => !member.endsWith("Roll")), Object.keys(asked).join());
    assert.deepEqual(asked.questions, { age: "Forty winters" });
    assert.equal(asked.notes, "Created using official Vaelmoor character creation rules.");
    assert.deepEqual(asked.partyLinks, []);

    const rolled = withRandomSource(seeded(3), () => generateAll(initialCreatorState().background));
    const kept = build(wizard("Elf", "Fighter", { thirdPick: "Archery", background: rolled })).record.background;
    assert.equal(kept.socialStandingRoll, rolled.socialStandingRoll);
    assert.equal(kept.hasGeneratedTables, true);
    assert.equal(kept.rerollsRemaining, 3);
  });
});
