#pragma once

// The names of the data model and of the resource machines' base that the KBP machines use
// unqualified, declared once for all of them.

#include "alloc/ResourceSm.h"
#include "pelo/GrantStatus.h"
#include "pelo/TcamDbInfo.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Kbp {

using Pelo::AllFapIdIter;
using Pelo::FapId;
using Pelo::AradTcam::BankMap;
using Pelo::AradTcam::countBanks;
using Pelo::AradTcam::Database;
using Pelo::AradTcam::DbKeySize;
using Pelo::AradTcam::DbStorage;
using Pelo::AradTcam::Decision;
using Pelo::AradTcam::GrantStatus;
using Pelo::AradTcam::KbpTcamUdaInfo;
using Pelo::AradTcam::LocalConfig;
using Pelo::AradTcam::LocalStatus;
using Pelo::AradTcam::LocalTcamGrant;
using Pelo::AradTcam::LocalTcamRequest;
using Pelo::AradTcam::TcamAllocationResult;
using Pelo::AradTcam::TcamDbInfo;
using Pelo::AradTcam::TcamDbStatusDir;
using Pelo::AradTcam::TcamDownloadCmds;
using Pelo::AradTcam::TcamGrant;
using Pelo::AradTcam::TcamReqKey;
using Pelo::AradTcam::TcamRequest;

}  // namespace Hardware::Kbp
