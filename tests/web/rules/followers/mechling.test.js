import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { isCharacterTinker } from "../../../../web/src/rules/followers/followerRecord.js";
import { syncAutomaticFollowers } from "../../../../web/src/rules/followers/automaticFollowers.js";
import { createRandomCharacter } from "../../../../web/src/rules/character/randomCharacter.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { seeded } from "../../helpers/dice.js";

function tinker({ level = 1, upgrades, skills = [], ...extra } = {}) {
  return makeCharacter({
    id: "char_1_tink",
    totalLevel: level,
    classLevels: classLevels({ Tinker: level }),
    skills: [{ id: "s1", name: "Mechling Companion", exhausted: false }, ...skills],
    evenfallRosterMigrated: true,
    ...(upgrades ? { mechling: { name: "Mechling", upgrades, currentHp: 1, maxHp: 5, defense: 0, meleeAttack: 2 } } : {}),
    ...extra,
  });
}

const mechlingOf = (character) => character.followers.find((f) => f.id === "mechling_companion");

describe("the mechling of a Tinker", () => {
  test("hit points, Defense, attacks and movement follow level, specialization and upgrades", () => {
    const cases = [
      {
        why: "sturdy, man-sized, two platings",
        character: tinker({ level: 3, specialization: "Sturdy Mechling", upgrades: ["Man-sized", "Plating", "Plating"] }),
        maxHp: 14, defense: 2, attacks: "[M] 2 (Normal)", upgrades: ["Man-sized", "Plating", "Plating"],
      },
      {
        why: "Defense stops at 4",
        character: tinker({ upgrades: ["Plating", "Plating", "Plating", "Plating", "Plating"] }),
        maxHp: 5, defense: 4, attacks: "[M] 2 (Normal)",
      },
      {
        why: "ranged Silver needs the ranged attack",
        character: tinker({ upgrades: ["Silver damage (ranged)", "Plating"] }),
        maxHp: 5, defense: 1, attacks: "[M] 2 (Normal)", upgrades: ["Plating"],
      },
      {
        why: "ranged attack with Silver and attack upgrades, melee capped at 4",
        character: tinker({
          upgrades: ["Ranged attack", "Silver damage (ranged)", "Attack upgrade (R)", "Attack upgrade (M)", "attack_upgrade_m", "Attack upgrade"],
        }),
        maxHp: 5, defense: 0, attacks: "[M] 4 (Normal), [R] 3 (Silver)",
      },
      {
        why: "old 'Silver damage' means melee; single upgrades keep their last copy",
        character: tinker({ upgrades: ["Silver damage", "Voice", "Flying", "VOICE", "flying"] }),
        maxHp: 5, defense: 0, attacks: "[M] 2 (Silver)", upgrades: ["Silver damage (melee)", "VOICE", "flying"],
      },
    ];
    for (const { why, character, maxHp, defense, attacks, upgrades } of cases) {
      const next = syncAutomaticFollowers(character);
      const follower = mechlingOf(next);
      assert.deepEqual([follower.maxHp, follower.defense, follower.attacks], [maxHp, defense, attacks], why);
      assert.deepEqual([next.mechling.maxHp, next.mechling.defense], [maxHp, defense], why);
      if (upgrades) assert.deepEqual(next.mechling.upgrades, upgrades, why);
    }
  });

  test("catalogue upgrades add to what the names give, and a second sync changes nothing", () => {
    const cases = [
      ["a reinforced chassis: sturdier, slower", { upgrades: ["Reinforced chassis"] }, [6, 1, "[M] 1 (Normal)"]],
      ["chassis and plating share the Defense limit", { upgrades: ["Reinforced chassis", "Plating", "Plating", "Plating", "Plating"] }, [6, 4, "[M] 1 (Normal)"]],
      ["an attack upgrade makes up for the chassis", { upgrades: ["Reinforced chassis", "Attack upgrade (M)"] }, [6, 1, "[M] 2 (Normal)"]],
      ["Improved Mechling: 1 more damage on each attack", { upgrades: ["Ranged attack"], skills: [{ id: "im", name: "Improved Mechling" }] }, [5, 0, "[M] 3 (Normal), [R] 3 (Normal)"]],
    ];
    for (const [why, options, [maxHp, defense, attacks]] of cases) {
      const once = syncAutomaticFollowers(tinker(options));
      assert.deepEqual([mechlingOf(once).maxHp, mechlingOf(once).defense, mechlingOf(once).attacks], [maxHp, defense, attacks], why);
      assert.equal(syncAutomaticFollowers(once), once, `${why}: idempotent`);
    }
  });

  test("every random Tinker keeps its mechling through the sync", () => {
    let tinkers = 0;
    for (let seed = 1; seed <= 2000; seed += 1) {
      const character = withRandomSource(seeded(seed), createRandomCharacter);
      if (!(character.classLevels.Tinker > 0)) continue;
      tinkers += 1;
      const { name, upgrades, currentHp, maxHp, defense, meleeAttack, dealsSilver } = character.mechling;
      assert.deepEqual({ name, upgrades, currentHp, maxHp, defense, meleeAttack, dealsSilver },
        { name: "Mechling", upgrades: ["Reinforced chassis"], currentHp: 6, maxHp: 6, defense: 1, meleeAttack: 1, dealsSilver: false }, `seed ${seed}`);
      assert.deepEqual([mechlingOf(character).currentHp, mechlingOf(character).defense], [6, 1], `seed ${seed}`);
      assert.equal(syncAutomaticFollowers(character), character, `seed ${seed}`);
    }
    assert.ok(tinkers > 100, "the seeds should cover Tinkers");
  });

  test("specialization skills add their upgrades once, with the healing ability and flight note", () => {
    const next = syncAutomaticFollowers(
      tinker({
        upgrades: ["voice", "Flying", "Mount", "Darkvision"],
        skills: [{ id: "s2", name: "Chatty Mechling" }, { id: "s3", name: "Divine Mechling" }],
      }),
    );
    assert.deepEqual(next.mechling.upgrades, ["voice", "Flying", "Mount", "Darkvision", "Languages", "Healing"]);
    const follower = mechlingOf(next);
    assert.equal(follower.specialFeatures, "Upgrades: voice, Flying, Mount, Darkvision, Languages, Healing. Flight activation costs 1 True damage");
    assert.equal(follower.abilities, "Healing: Action; take 1 True damage to heal a living creature 1 HP (test TN 3 for 2 HP).");
    assert.deepEqual([follower.senses, follower.isMount, follower.spacesPerMovement, follower.isFlying], ["Darkvision", true, 10, false]);
  });

  test("a new mechling comes first with the record's HP, a plain frame and no ranged attack", () => {
    const character = tinker({ level: 2, followers: [{ id: "custom_follower_1", name: "Mule", baseName: "Mule" }] });
    const next = syncAutomaticFollowers(character);
    assert.deepEqual(next.followers.map((f) => f.id), ["mechling_companion", "custom_follower_1"]);
    assert.deepEqual(next.followers[0], {
      id: "mechling_companion",
      baseName: "Mechling",
      name: "Mechling",
      type: "non-living",
      currentHp: 6,
      maxHp: 6,
      defense: 0,
      attacks: "[M] 2 (Normal)",
      isMount: false,
      isFlying: false,
      spacesPerMovement: 6,
      specialFeatures: "Standard clockwork wolf-sized frame. Fully repaired after long rest.",
      source: "Tinker Class Companion",
    });
    assert.deepEqual(next.mechling, {
      name: "Mechling", upgrades: [], maxHp: 6, currentHp: 6, defense: 0, meleeAttack: 2,
      dealsSilver: false, dealsSilverM: false, dealsSilverR: false,
    });
    assert.equal("rangedAttack" in next.mechling, false);
  });

  test("names: a chosen name wins, old defaults give way to the follower's nickname", () => {
    const cases = [
      [{ name: "Sparky" }, undefined, "Sparky"],
      [{ name: "Cog" }, "Bolt", "Bolt"],
      [{ name: "Cog (Mechling Companion)" }, undefined, "Mechling"],
      [{ name: "mechling" }, undefined, "Mechling"],
    ];
    for (const [record, nickname, expected] of cases) {
      const existing = { id: "mechling_companion", name: nickname ?? "Mechling", baseName: "Mechling", customName: nickname, currentHp: 2, maxHp: 5 };
      const next = syncAutomaticFollowers(tinker({ mechling: { upgrades: [], ...record }, followers: [existing] }));
      assert.equal(mechlingOf(next).name, expected, record.name);
      assert.equal(next.mechling.name, expected, record.name);
    }
  });

  test("an existing mechling follower keeps its own HP, capped by a lower maximum", () => {
    const follower = (currentHp) => ({ id: "follower_x", name: "Old Mechling", baseName: "Mechling", currentHp, maxHp: 9 });
    const hurt = syncAutomaticFollowers(tinker({ followers: [follower(3)], mechling: { currentHp: 5, upgrades: [] } }));
    assert.deepEqual([hurt.followers.length, mechlingOf(hurt).currentHp, mechlingOf(hurt).maxHp], [1, 3, 5]);
    const over = syncAutomaticFollowers(tinker({ followers: [follower(9)] }));
    assert.equal(mechlingOf(over).currentHp, 5);
  });

  test("a dismissed mechling is not added again, in any letter case", () => {
    for (const dismissed of [["mechling_companion"], ["MECHLING"]]) {
      const next = syncAutomaticFollowers(tinker({ dismissedFollowerIds: dismissed }));
      assert.deepEqual(next.followers, []);
      assert.equal(next.mechling.maxHp, 5);
    }
  });

  test("losing the Tinker levels removes every mechling follower and the record", () => {
    const former = {
      ...syncAutomaticFollowers(tinker({ level: 2, upgrades: ["Plating"] })),
      classLevels: classLevels({ Fighter: 2 }),
      skills: [],
    };
    former.followers = [
      ...former.followers,
      { id: "follower_2", name: "Spare Mechling part", baseName: "Scrap" },
      { id: "follower_3", name: "Gizmo", baseName: "Gizmo", source: "Tinker workshop" },
      { id: "follower_4", name: "Mule", baseName: "Mule" },
    ];
    const next = syncAutomaticFollowers(former);
    assert.deepEqual(next.followers.map((f) => f.id), ["follower_4"]);
    assert.equal("mechling" in next, false);
  });

  test("who counts as a Tinker", () => {
    assert.equal(isCharacterTinker(tinker()), true);
    assert.equal(isCharacterTinker({ classLevels: classLevels({}), skills: [{ name: "MECHLING COMPANION" }] }), true);
    assert.equal(isCharacterTinker({ classLevels: classLevels({ Wizard: 1 }), skills: [] }), false);
    assert.equal(isCharacterTinker({ skills: [{ name: "Mechling Companion" }] }), false);
  });
});
