import { test } from "node:test";
import assert from "node:assert/strict";

import { summonEvenfallPet, useSecondCalling } from "../../../../web/src/rules/followers/evenfallSummons.js";
import {
  calculateEvenfallServantHp,
  getEvenfallServantStats,
} from "../../../../web/src/rules/followers/evenfallServants.js";
import { withDialogs as scripted } from "../../helpers/dialogs.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

const withDialogs = (answers, run) => scripted({ prompts: answers }, run);

function deepFreeze(value) {
  if (value && typeof value === "object") {
    Object.freeze(value);
    Object.values(value).forEach(deepFreeze);
  }
  return value;
}

// Replaces the page's prompt and alert for one call; `answers` are returned by prompt in turn.
const skill = (id, name, exhausted = false) => ({ id, name, typeTags: ["Rest"], origin: "Class", exhausted });

function warlock(extra = {}) {
  return makeCharacter({
    id: "char_1_abcd",
    name: "Morwen",
    totalLevel: 5,
    classLevels: classLevels({ Warlock: 5 }),
    skills: [
      skill("warlock_summon_evenfall_hound_1", "Summon Evenfall Hound"),
      skill("warlock_summon_evenfall_imp_1", "Summon Evenfall Imp"),
    ],
    followers: [{ id: "custom_follower_1", name: "Mule", baseName: "Mule", currentHp: 4, maxHp: 4 }],
    updatedAt: 1,
    ...extra,
  });
}

test("summoning a new servant", async (t) => {
  await t.test("appends the servant with full HP, exhausts the skill and stamps the record", () => {
    const before = Date.now();
    const next = summonEvenfallPet(warlock(), "hound", "warlock_summon_evenfall_hound_1");
    assert.equal(next.followers.length, 2);
    assert.deepEqual(next.followers[1], {
      id: "evenfall_servant_hound",
      name: "Evenfall Hound",
      baseName: "Evenfall Hound",
      currentHp: 9,
      maxHp: 9,
      type: "living",
      attacks: "[M] 3",
      senses: "Darkvision, Magesight",
      isMount: false,
      isFlying: false,
      spacesPerMovement: 6,
      abilities: "2/summon: Disenchant (TN 4) [Wizard's skill]",
      isEvenfall: true,
      source: "Warlock · Summon Evenfall Hound",
    });
    assert.deepEqual(next.skills.map((entry) => entry.exhausted), [true, false]);
    assert.ok(next.updatedAt >= before);
  });

  await t.test("recruited from the follower list without a skill id, no skill changes", () => {
    const character = warlock();
    const next = summonEvenfallPet(character, "imp");
    assert.equal(next.followers.at(-1).id, "evenfall_servant_imp");
    assert.equal(next.skills, character.skills);
  });

  await t.test("never changes the record it was given", () => {
    const character = deepFreeze(warlock({ dismissedFollowerIds: ["evenfall imp"], followerNicknames: { "evenfall imp": "Pip" } }));
    const copy = structuredClone(character);
    summonEvenfallPet(character, "imp", "warlock_summon_evenfall_imp_1");
    assert.deepEqual(character, copy);
  });
});

test("summoning a servant that already follows the character keeps its HP and still exhausts the skill", async (t) => {
  const cases = [
    ["found by id", { id: "evenfall_servant_hound", name: "Fang", baseName: "Evenfall Hound", customName: "Fang", currentHp: 3, maxHp: 9 }],
    ["found by base name", { id: "follower_17_x1z", name: "Evenfall Hound", baseName: "Evenfall Hound", currentHp: 2, maxHp: 9 }],
  ];
  for (const [title, servant] of cases) {
    await t.test(title, () => {
      const character = warlock({ followers: [servant] });
      const next = summonEvenfallPet(character, "hound", "warlock_summon_evenfall_hound_1");
      assert.deepEqual(next.followers, [servant]);
      assert.equal(next.skills[0].exhausted, true);
    });
  }
});

test("summoning lifts a dismissal recorded by id or by lower-case name, in any letter case", () => {
  const dismissed = ["evenfall_servant_imp", "EVENFALL_SERVANT_IMP", "evenfall imp", "Evenfall Imp", "EVENFALL IMP", "mechling_companion", "evenfall hound"];
  const next = summonEvenfallPet(warlock({ dismissedFollowerIds: dismissed }), "imp");
  assert.deepEqual(next.dismissedFollowerIds, ["mechling_companion", "evenfall hound"]);
});

test("a summoned servant's nickname", async (t) => {
  const cases = [
    ["by follower id first", { evenfall_servant_imp: "Cinder", "evenfall imp": "Pip" }, "Cinder"],
    ["else by lower-case servant name", { "evenfall imp": "Pip" }, "Pip"],
    ["not by the servant name as written", { "Evenfall Imp": "Pip" }, undefined],
    ["none", undefined, undefined],
  ];
  for (const [title, followerNicknames, nickname] of cases) {
    await t.test(title, () => {
      const servant = summonEvenfallPet(warlock({ followerNicknames }), "imp").followers.at(-1);
      assert.equal(servant.customName, nickname);
      assert.equal(Object.hasOwn(servant, "customName"), nickname !== undefined);
      assert.equal(servant.name, nickname ?? "Evenfall Imp");
      assert.equal(servant.baseName, "Evenfall Imp");
    });
  }
});

test("an unknown summon type returns the character unchanged", () => {
  const character = warlock({ dismissedFollowerIds: ["evenfall dweller"] });
  for (const type of ["dweller", "Imp", "constructor", "", undefined]) {
    assert.equal(summonEvenfallPet(character, type, "warlock_summon_evenfall_imp_1"), character, String(type));
  }
});

test("summoning needs a character record", () => {
  assert.throws(() => summonEvenfallPet(null, "imp"), /summonEvenfallPet expects a character record/);
});

test("servant HP follow the character's total level", async (t) => {
  const cases = [
    ["imp", 5, 5],
    ["hound", 5, 9],
    ["hound", 6, 10],
    ["nightmare", 3, 5],
    ["succubus", 1, 3],
    ["voidlord", 10, 20],
    ["an unknown type", 4, 4],
    ["an object key is not a type", 4, 4, "toString"],
    ["imp without a level", undefined, 1, "imp"],
    ["imp at level 0", 0, 1, "imp"],
  ];
  for (const [title, totalLevel, hp, type = title] of cases) {
    await t.test(`${title} at level ${totalLevel}`, () => {
      assert.equal(calculateEvenfallServantHp({ totalLevel }, type), hp);
    });
  }
});

test("servant statistics without Battle surgery", async (t) => {
  await t.test("have no Defense", () => {
    for (const type of ["imp", "hound", "nightmare", "succubus", "voidlord"]) {
      assert.equal(Object.hasOwn(getEvenfallServantStats(type, { totalLevel: 3 }), "defense"), false, type);
    }
  });

  await t.test("an unknown type takes the voidlord's row", () => {
    assert.deepEqual(getEvenfallServantStats("dweller", {}), getEvenfallServantStats("voidlord", {}));
    assert.equal(getEvenfallServantStats("dweller", {}).type, "non-living");
  });

  await t.test("the nightmare is a fire-proof mount", () => {
    const stats = getEvenfallServantStats("nightmare", {});
    assert.equal(stats.isMount, true);
    assert.equal(stats.spacesPerMovement, 10);
    assert.equal(stats.specialFeatures, "Immune to Fire. Large.");
  });
});

test("Battle surgery changes every servant", async (t) => {
  const grafted = (...upgrades) => ({ totalLevel: 4, battleSurgeryUpgrades: upgrades });

  await t.test("no choice, or a choice that is not a list, adds nothing", () => {
    for (const battleSurgeryUpgrades of [undefined, [], "second_heart", { second_heart: true }]) {
      assert.equal(calculateEvenfallServantHp({ totalLevel: 4, battleSurgeryUpgrades }, "imp"), 4);
      assert.deepEqual(getEvenfallServantStats("imp", { totalLevel: 4, battleSurgeryUpgrades }), getEvenfallServantStats("imp", {}));
    }
  });

  await t.test("HP and Defense", () => {
    assert.equal(calculateEvenfallServantHp(grafted("second_heart"), "voidlord"), 17);
    assert.equal(getEvenfallServantStats("hound", grafted("chitin_plates")).defense, 2);
  });

  await t.test("melee attacks hit harder, ranged ones do not", () => {
    assert.equal(getEvenfallServantStats("imp", grafted("bone_blades")).attacks, "[M] 3, [R] 2 (Fire)");
    assert.equal(getEvenfallServantStats("voidlord", grafted("bone_blades")).attacks, "[M] 3 (Silver)");
  });

  await t.test("a new attack and a new sense are appended", () => {
    const stats = getEvenfallServantStats("hound", grafted("acid_gland", "grafted_eyes"));
    assert.equal(stats.attacks, "[M] 3, [R] 1 (Acid)");
    assert.equal(stats.senses, "Darkvision, Magesight, Truesight");
    assert.equal(stats.specialFeatures, "Battle surgery: Acid gland, Grafted eyes.");
  });

  await t.test("the stat block names the grafts after the servant's own features", () => {
    assert.equal(getEvenfallServantStats("imp", grafted("second_heart")).specialFeatures, "Immune to Fire. Battle surgery: Second heart.");
  });

  await t.test("unknown ids and repeats are ignored, and only two grafts take", () => {
    assert.equal(calculateEvenfallServantHp(grafted("second_heart", "second_heart", "wings"), "imp"), 7);
    const stats = getEvenfallServantStats("imp", grafted("nonsense", "bone_blades", "chitin_plates", "grafted_eyes"));
    assert.equal(stats.defense, 2);
    assert.equal(stats.senses, "Darkvision");
  });

  await t.test("a summoned servant carries its grafts", () => {
    const servant = summonEvenfallPet(warlock(grafted("second_heart", "chitin_plates")), "succubus").followers.at(-1);
    assert.equal(servant.currentHp, 9);
    assert.equal(servant.maxHp, 9);
    assert.equal(servant.defense, 2);
  });
});

test("Second calling", async (t) => {
  const secondCalling = { id: "spec_second_calling_1", name: "Second calling", typeTags: ["Rest"], origin: "Specialization", exhausted: false };
  const demoncaller = (...skills) => warlock({ skills: [secondCalling, ...skills] });

  await t.test("with no exhausted summoning skill says so and changes nothing", () => {
    const character = demoncaller(
      skill("imp_1", "Summon Evenfall Imp"),
      skill("bolt_1", "Shadowbolt", true),
      skill("lower_1", "summon evenfall imp", true),
      skill("dweller_1", "Summon Evenfall Dweller", true),
    );
    const { result, calls } = withDialogs([], () => useSecondCalling(character, secondCalling));
    assert.equal(result, null);
    assert.deepEqual(calls, [["alert", "No exhausted Summon Evenfall skills to recharge."]]);
  });

  await t.test("lists the exhausted summoning skills and recharges the chosen one", () => {
    const character = deepFreeze(
      demoncaller(skill("imp_1", "Summon Evenfall Imp", true), skill("hound_1", "Summon Evenfall Hound", true), skill("void_1", "Summon Evenfall Voidlord")),
    );
    const { result, calls } = withDialogs([" 2 "], () => useSecondCalling(character, secondCalling));
    assert.deepEqual(calls, [
      ["prompt", "Choose an exhausted Summon Evenfall skill to recharge:\n1. Summon Evenfall Imp\n2. Summon Evenfall Hound", "1"],
    ]);
    assert.deepEqual(
      result.skills.map((entry) => [entry.name, entry.exhausted]),
      [["Second calling", true], ["Summon Evenfall Imp", true], ["Summon Evenfall Hound", false], ["Summon Evenfall Voidlord", false]],
    );
  });

  await t.test("a cancelled prompt changes nothing", () => {
    const character = demoncaller(skill("imp_1", "Summon Evenfall Imp", true));
    const { result, calls } = withDialogs([null], () => useSecondCalling(character, secondCalling));
    assert.equal(result, null);
    assert.equal(calls.length, 1);
  });

  for (const answer of ["0", "x", "2", "1.5", "-1", ""]) {
    await t.test(`the answer "${answer}" is an invalid selection`, () => {
      const character = demoncaller(skill("imp_1", "Summon Evenfall Imp", true));
      const { result, calls } = withDialogs([answer], () => useSecondCalling(character, secondCalling));
      assert.equal(result, null);
      assert.deepEqual(calls.at(-1), ["alert", "Invalid skill selection."]);
    });
  }
});
